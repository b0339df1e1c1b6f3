#include "core/config/third_party_const.h"

#include <stdexcept>

#include "core/config/core_data_types.h"
#include "core/config/sdk_config_data.h"
#include "engine/assets/resources.h"

namespace tabla {

const std::map<std::string, std::string, std::less<>>& ThirdPartyConst::sdkCfgDataMap() {
  if (map_) return *map_;
  RegisterCoreDataTypes();
  auto data = engine::Resources::LoadAsset<SDKConfigData>(kSDKConfigDataPath);
  if (!data) throw std::runtime_error("Data/SDKConfigData is missing or broken among the built-in resources");
  auto map = std::make_unique<std::map<std::string, std::string, std::less<>>>();
  for (const KeyValData& pair : data->sdkConfigInfo) map->try_emplace(pair.key, pair.val);
  map_ = std::move(map);
  return *map_;
}

bool ThirdPartyConst::TryGetValue(std::string_view key, std::string* val) {
  const auto& map = sdkCfgDataMap();
  auto it = map.find(key);
  if (it == map.end()) {
    if (val) val->clear();
    return false;
  }
  if (val) *val = it->second;
  return true;
}

}  // namespace tabla
