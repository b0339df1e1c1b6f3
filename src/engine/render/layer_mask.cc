#include "engine/render/layer_mask.h"

#include <array>
#include <initializer_list>

#include "engine/base/log.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

struct LayerTable {
  bool loaded = false;
  std::array<std::string, 32> names;
};

LayerTable& Table() {
  static LayerTable table;
  if (!table.loaded) {
    table.loaded = true;
    table.names = {};
    table.names[0] = "Default";
    table.names[1] = "TransparentFX";
    table.names[2] = "Ignore Raycast";
    table.names[4] = "Water";
    table.names[5] = "UI";
    if (auto custom = Settings::Global().GetJson("player.layers"); custom && custom->is_object()) {
      for (auto& [key, value] : custom->items()) {
        int index = -1;
        try {
          index = std::stoi(key);
        } catch (const std::exception&) {
        }
        if (index < 0 || index >= 32 || !value.is_string()) {
          Log::Warning("player.layers: '" + key + "' is not a layer number 0..31 with a name");
          continue;
        }
        table.names[static_cast<size_t>(index)] = value.get<std::string>();
      }
    }
  }
  return table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  auto& names = Table().names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Table().names[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (auto name : names) {
    int layer = NameToLayer(name);
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= 32) return false;
  Table().names[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

void LayerMask::Reset() {
  Table().loaded = false;
}

}  // namespace engine
