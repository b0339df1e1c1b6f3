/*
 * Describes two data-asset types to the engine's type registry, tying JSON names to members. Plain
 * fields map directly, while the key and value list goes through a setter that checks its shape
 * first. A static flag keeps a second call from registering again.
 */
#include "core/config/core_data_types.h"

#include "core/config/channel_data.h"
#include "core/config/sdk_config_data.h"
#include "engine/scene/type_registry.h"

namespace tabla {
namespace {

std::vector<KeyValData> ReadPairs(const nlohmann::json& value) {
  if (!value.is_array()) throw engine::TypeError("sdkConfigInfo: expected a list of {key, val}");
  std::vector<KeyValData> pairs;
  for (const auto& item : value) {
    // is_object() is tested first because value() throws on anything else. The null default makes
    // a missing "key" or "val" fail is_string() just as a wrong type does.
    if (!item.is_object() || !item.value("key", nlohmann::json()).is_string() ||
        !item.value("val", nlohmann::json()).is_string()) {
      throw engine::TypeError("sdkConfigInfo: each entry is {\"key\": text, \"val\": text}");
    }
    pairs.push_back({item["key"].get<std::string>(), item["val"].get<std::string>()});
  }
  return pairs;
}

}  // namespace

void RegisterCoreDataTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddAsset<ChannelData>()
      .Field("ChannelID", &ChannelData::ChannelID)
      .Field("Version", &ChannelData::Version)
      .Field("Branch", &ChannelData::Branch)
      .Field("Svn", &ChannelData::Svn)
      .Field("ModuleCtl", &ChannelData::ModuleCtl)
      .Field("AppName", &ChannelData::AppName);
  engine::TypeRegistry::AddAsset<SDKConfigData>().Setter(
      "sdkConfigInfo", [](SDKConfigData& data, const nlohmann::json& value, const engine::FieldContext&) {
        // ReadPairs builds the whole list before the assignment, so a bad entry throws and leaves
        // the old list in place.
        data.sdkConfigInfo = ReadPairs(value);
      });
}

}  // namespace tabla
