/*
 * Looks up an animation's length and events by name, and sorts each event list handed to
 * SetEvents.
 */
#include "engine/skeleton/skeleton_data.h"

#include <algorithm>

namespace engine {

std::optional<float> SkeletonDataAsset::Duration(std::string_view animation) const {
  auto it = animations.find(animation);
  if (it == animations.end()) return std::nullopt;
  return it->second;
}

const std::vector<SkeletonEvent>& SkeletonDataAsset::Events(std::string_view animation) const {
  // Static, so that the reference returned for an unknown name stays valid.
  static const std::vector<SkeletonEvent> none;
  auto it = events.find(animation);
  return it == events.end() ? none : it->second;
}

void SkeletonDataAsset::SetEvents(const std::string& animation, std::vector<SkeletonEvent> list) {
  // Stable, so events with equal times keep the order they were given in.
  std::stable_sort(list.begin(), list.end(),
                   [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
  events[animation] = std::move(list);
}

}  // namespace engine
