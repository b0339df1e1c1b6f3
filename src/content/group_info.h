// GroupInfo: the content's group configuration, the data asset at GroupConfigPath
// ("Assets/Arts/Config/Runtime/GroupInfoConfig.asset"):
//   {"$type": "GroupInfo", "allGroup": [{"GroupName": "core", "IsAutoDownload": true}],
//    "preloadGroup": ["core"], "preloadAsset": [], "isCompletePkg": false}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assets.h"

namespace tabla {

struct GroupAssetConfig {
  GroupAssetConfig() = default;
  GroupAssetConfig(std::string name, bool isAutoDownload)
      : GroupName(std::move(name)), IsAutoDownload(isAutoDownload) {}
  std::string GroupName;
  bool IsAutoDownload = false;
};

class GroupInfo final : public engine::DataAsset {
 public:
  ENGINE_OBJECT_TYPE("GroupInfo")

  std::vector<GroupAssetConfig> allGroup;
  std::vector<std::string> preloadGroup;
  std::vector<std::string> preloadAsset;
  bool isCompletePkg = false;

  std::shared_ptr<GroupInfo> Clone() const { return std::make_shared<GroupInfo>(*this); }
  void Clear() {
    allGroup.clear();
    preloadGroup.clear();
    preloadAsset.clear();
    isCompletePkg = false;
  }
  GroupInfo() = default;
  GroupInfo(const GroupInfo& other) : engine::DataAsset() {
    set_name(other.name());
    allGroup = other.allGroup;
    preloadGroup = other.preloadGroup;
    preloadAsset = other.preloadAsset;
    isCompletePkg = other.isCompletePkg;
  }
};

// Registers GroupInfo as a data asset type.
void RegisterGroupInfoType();

}  // namespace tabla
