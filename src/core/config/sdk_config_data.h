// SDKConfigData: the SDK settings, a data asset among the built-in resources ("Data/SDKConfigData",
// "$type": "SDKConfigData") holding key and value pairs:
//   {"$type": "SDKConfigData", "sdkConfigInfo": [{"key": "adjustAppKey", "val": "..."}, ...]}
#pragma once

#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace tabla {

struct KeyValData {
  std::string key;
  std::string val;
};

class SDKConfigData final : public engine::DataAsset {
 public:
  ENGINE_OBJECT_TYPE("SDKConfigData")

  std::vector<KeyValData> sdkConfigInfo;
};

}  // namespace tabla
