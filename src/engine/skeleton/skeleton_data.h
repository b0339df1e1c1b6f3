// SkeletonDataAsset: what the skeletal-animation stand-in knows of a skeleton: its animations with
// their durations, the named events of each at set times, and the materials of its atlases. A data
// asset (".asset"):
//   {"$type": "SkeletonDataAsset", "animations": {"idle": 1.0, "win": 2.5},
//    "events": {"win": [{"name": "audio", "time": 0.5}]}, "atlasMaterials": ["Materials/hero"]}
// Atlas materials are resource paths of Material assets. Events are kept in time order.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class Material;

struct SkeletonEvent {
  std::string name;
  float time = 0;  // seconds into the animation
};

class SkeletonDataAsset final : public Object {
 public:
  ENGINE_OBJECT_TYPE("SkeletonDataAsset")

  std::map<std::string, float, std::less<>> animations;
  std::map<std::string, std::vector<SkeletonEvent>, std::less<>> events;
  std::vector<std::shared_ptr<Material>> atlasMaterials;

  std::optional<float> Duration(std::string_view animation) const;
  // The animation's events in time order (empty when it has none).
  const std::vector<SkeletonEvent>& Events(std::string_view animation) const;
  // Sets an animation's events, sorting them by time.
  void SetEvents(const std::string& animation, std::vector<SkeletonEvent> list);
};

}  // namespace engine
