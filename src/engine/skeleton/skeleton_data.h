// SkeletonDataAsset: what the skeletal-animation stand-in knows of a skeleton: its animations with
// their durations and the materials of its atlases. A data asset (".asset"):
//   {"$type": "SkeletonDataAsset", "animations": {"idle": 1.0, "win": 2.5},
//    "atlasMaterials": ["Materials/hero"]}
// Atlas materials are resource paths of Material assets.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Material;

class SkeletonDataAsset final : public Object {
 public:
  ENGINE_OBJECT_TYPE("SkeletonDataAsset")

  std::map<std::string, float, std::less<>> animations;
  std::vector<std::shared_ptr<Material>> atlasMaterials;

  std::optional<float> Duration(std::string_view animation) const;
};

}  // namespace engine
