// The settings file: parsing any bytes, then every typed getter on the keys the file itself names
// (nested ones too, as dotted paths) and on a few fixed ones, and an override. Only SettingsError may
// come out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/settings.h"

using engine::Settings;
using engine::SettingsError;

namespace {

void CollectKeys(const nlohmann::json& node, const std::string& prefix, int depth, std::vector<std::string>& out) {
  if (!node.is_object() || depth > 4 || out.size() > 64) return;
  for (const auto& [key, value] : node.items()) {
    std::string path = prefix.empty() ? key : prefix + "." + key;
    out.push_back(path);
    CollectKeys(value, path, depth + 1, out);
  }
}

template <class F>
void Try(F&& f) {
  try {
    f();
  } catch (const SettingsError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Settings settings;
  try {
    settings = Settings::FromJson(text, "fuzz.json");
  } catch (const SettingsError&) {
    return 0;
  }
  std::vector<std::string> keys = {"", ".", "a..b", "player.firstScene", "web.maxResponseBytes", "x.y.z"};
  CollectKeys(settings.root(), "", 0, keys);
  for (const std::string& key : keys) {
    Try([&] { (void)settings.Has(key); });
    Try([&] { (void)settings.GetJson(key); });
    Try([&] { (void)settings.GetString(key, "d"); });
    Try([&] { (void)settings.GetInt(key, 1); });
    Try([&] { (void)settings.GetDouble(key, 1.5); });
    Try([&] { (void)settings.GetBool(key, true); });
    Try([&] { (void)settings.GetStringList(key); });
  }
  Try([&] { settings.Set(keys.back() + ".added", 1); });
  Try([&] { settings.Set(keys.back(), nullptr); });
  return 0;
}
