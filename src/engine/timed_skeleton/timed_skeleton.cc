/*
 * Steps a play clock through a list of timed events. PlayOnce sorts the list and rewinds the clock
 * and the event index; Update depends on that order, since it stops at the first event still
 * ahead.
 */
#include "engine/timed_skeleton/timed_skeleton.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/scene/type_registry.h"

namespace engine {

void TimedSkeleton::PlayOnce(int track) {
  if (track != 0) {
    Log::Warning("TimedSkeleton: only track 0 plays, not " + std::to_string(track));
    return;
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const SkeletonEvent& a, const SkeletonEvent& b) { return a.time < b.time; });
  playing_ = true;
  track_time_ = 0;
  next_event_ = 0;
}

void TimedSkeleton::Update() {
  if (!playing_) return;
  // The clock never passes the duration, so with a duration of 1 an event at 1.2 is not raised.
  track_time_ = std::min(track_time_ + Time::deltaTime(), std::max(duration, 0.0f));
  while (next_event_ < events.size() && events[next_event_].time <= track_time_) {
    // The name is copied and the index advanced before the call, because a listener may call
    // PlayOnce, which re-sorts the list and resets the index.
    const std::string name = events[next_event_++].name;
    Event.InvokeLogged("TimedSkeleton.Event", name);
  }
  if (track_time_ >= duration) playing_ = false;
}

void RegisterTimedSkeletonType() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::AddComponent<TimedSkeleton>()
      .Field("animationName", &TimedSkeleton::animationName)
      .Field("duration", &TimedSkeleton::duration)
      .Setter("events", [](TimedSkeleton& self, const nlohmann::json& value, const FieldContext&) {
        self.events.clear();
        for (const auto& e : value)
          self.events.push_back({e.at("name").get<std::string>(), e.at("time").get<float>()});
      });
}

}  // namespace engine
