// ChannelData: the build's channel record, a data asset among the built-in resources
// ("Data/ChannelData", "$type": "ChannelData"). Svn is the build's data revision; the update state
// replaces it in memory by the stored revision.
#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/assets.h"

namespace tabla {

class ChannelData final : public engine::DataAsset {
 public:
  ENGINE_OBJECT_TYPE("ChannelData")

  std::string ChannelID;
  std::string Version;
  std::string Branch;
  std::int32_t Svn = 0;
  std::int32_t ModuleCtl = 0;
  std::string AppName;

  // "ChannelID:{0} - Version:{1} - Branch:{2} - Svn:{3} - ModuleCtl:{4} - AppName:{5}"
  std::string ToString() const;
};

}  // namespace tabla
