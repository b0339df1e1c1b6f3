#include "engine/skeleton/skeleton_data.h"

namespace engine {

std::optional<float> SkeletonDataAsset::Duration(std::string_view animation) const {
  auto it = animations.find(animation);
  if (it == animations.end()) return std::nullopt;
  return it->second;
}

}  // namespace engine
