// ThirdPartyConst: the SDK settings by key, from the built-in data asset "Data/SDKConfigData".
//
// The first TryGetValue builds the map (the first pair of a key wins; later pairs with the same key
// are ignored). When the asset is missing or broken, TryGetValue throws std::runtime_error and the
// next call tries again.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tabla {

class ThirdPartyConst {
 public:
  static bool TryGetValue(std::string_view key, std::string* val);
  // The map, built on first use (throws as TryGetValue does).
  static const std::map<std::string, std::string, std::less<>>& sdkCfgDataMap();

  static constexpr const char* kSDKConfigDataPath = "Data/SDKConfigData";

  // Drops the map; the next call builds it again from the asset.
  static void Reset() { map_.reset(); }

 private:
  static inline std::unique_ptr<std::map<std::string, std::string, std::less<>>> map_;
};

}  // namespace tabla
