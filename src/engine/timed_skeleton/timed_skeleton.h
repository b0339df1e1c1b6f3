// TimedSkeleton: the smallest stand-in of a skeletal animation. Its template fields name one
// animation ("animationName"), its length in seconds ("duration") and its events ("events": a list of
// {"name": text, "time": seconds}). PlayOnce(0) plays it once on track 0 from its start; Update
// advances it by the scaled frame time and raises Event for every event whose time has come, in time
// order, each once per play (a listener that throws is logged, the others still hear it). It ends
// at its duration. Only track 0 exists; another track logs a warning.
#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/component.h"

namespace engine {

struct SkeletonEvent {
  std::string name;
  float time = 0;
};

class TimedSkeleton final : public Component {
 public:
  ENGINE_OBJECT_TYPE("TimedSkeleton")

  std::string animationName;
  float duration = 1;
  std::vector<SkeletonEvent> events;

  void PlayOnce(int track);
  bool playing() const { return playing_; }
  // Seconds into the current play.
  float trackTime() const { return track_time_; }

  Delegate<void(const std::string& name)> Event;

 protected:
  void Update() override;

 private:
  bool playing_ = false;
  float track_time_ = 0;
  size_t next_event_ = 0;  // into events sorted by time
};

void RegisterTimedSkeletonType();

}  // namespace engine
