/*
 * Keeps two process-wide tables: shaders by name, and property names numbered in order of first
 * use. A lookup that misses in Find pulls in the built-in names and the "player.shaders" setting,
 * then tries once more. Both paths add shaders through Register, which updates an existing entry
 * in place.
 */
#include "engine/render/shader.h"

#include <map>
#include <vector>

#include "engine/base/log.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

// std::less<> lets find take a string_view without building a string. The unique_ptr keeps each
// shader at a fixed address, so the raw pointers handed out stay valid as the map grows.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Shader>, std::less<>> shaders;
  return shaders;
}

// The two members are inverses: names[ids[n]] == n, so they must grow together.
struct PropertyIds {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names;
};

PropertyIds& Properties() {
  static PropertyIds ids;
  return ids;
}

constexpr const char* kBuiltIn[] = {
    "Unlit/Transparent Colored", "Unlit/Transparent Colored 1", "Unlit/Transparent Colored 2",
    "Unlit/Transparent Colored 3", "Unlit/Transparent Grayed", "Unlit/Text", "Unlit/Text 1",
    "Unlit/Text 2", "Unlit/Text 3", "Unlit/Transparent Packed", "Unlit/Texture", "Sprites/Default",
    "Hidden/Unlit/Transparent Colored 1", "Hidden/Unlit/Transparent Colored 2",
    "Hidden/Unlit/Transparent Colored 3", "Hidden/Unlit/Text 1", "Hidden/Unlit/Text 2",
    "Hidden/Unlit/Text 3", "Hidden/Unlit/Skeleton 0", "Hidden/Unlit/Skeleton 1",
    "Hidden/Unlit/Skeleton 2", "Spine/Skeleton", "Particles/Additive", "Particles/Alpha Blended",
};

}  // namespace

Shader::Shader(std::string name, int render_queue, bool supported)
    : Object(std::move(name)), render_queue_(render_queue), supported_(supported) {}

Shader* Shader::Find(std::string_view name) {
  auto& shaders = Registry();
  auto it = shaders.find(name);
  if (it != shaders.end()) return it->second.get();
  // Not known yet: the built-in names or the settings may bring it.
  RegisterDefaults();
  it = shaders.find(name);
  return it == shaders.end() ? nullptr : it->second.get();
}

Shader* Shader::Register(std::string name, int render_queue, bool supported) {
  auto& shaders = Registry();
  auto it = shaders.find(name);
  // Updating the existing object rather than replacing it lets holders of the pointer see the new
  // queue and support flag.
  if (it != shaders.end()) {
    it->second->render_queue_ = render_queue;
    it->second->supported_ = supported;
    return it->second.get();
  }
  // The name is copied here because the original is moved into the map key below.
  auto shader = std::make_unique<Shader>(name, render_queue, supported);
  Shader* raw = shader.get();
  shaders.emplace(std::move(name), std::move(shader));
  return raw;
}

// The built-ins go in once and before the setting, so an entry such as {"Unlit/Texture": 2000}
// changes that shader's queue from 3000 to 2000.
void Shader::RegisterDefaults() {
  static bool built_in = false;
  if (!built_in) {
    built_in = true;
    for (const char* name : kBuiltIn) Register(name, 3000, true);
  }
  auto custom = Settings::Global().GetJson("player.shaders");
  static std::string seen;
  std::string now = custom ? custom->dump() : std::string();
  // The serialized setting is the change check: the same text as last time does no work, and an
  // absent setting matches the initial empty string. Names dropped from the setting stay
  // registered.
  if (now == seen) return;
  seen = now;
  if (!custom || !custom->is_object()) return;
  for (auto& [name, queue] : custom->items()) {
    if (!queue.is_number_integer()) {
      Log::Warning("player.shaders: the queue of '" + name + "' is not a whole number");
      continue;
    }
    Register(name, queue.get<int>(), true);
  }
}

int Shader::PropertyToID(std::string_view name) {
  auto& p = Properties();
  auto it = p.ids.find(name);
  if (it != p.ids.end()) return it->second;
  // The id is the index the name is about to take, so the first name gets 0 and the second 1; it
  // must be read before the push.
  int id = static_cast<int>(p.names.size());
  p.names.emplace_back(name);
  p.ids.emplace(std::string(name), id);
  return id;
}

std::string Shader::PropertyName(int id) {
  auto& p = Properties();
  // A negative or unassigned id gives an empty string.
  return id >= 0 && static_cast<size_t>(id) < p.names.size() ? p.names[static_cast<size_t>(id)] : std::string();
}

}  // namespace engine
