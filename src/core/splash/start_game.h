// StartGame: the logo of the start scene. When it starts it plays its object's skeleton animation
// once on track 0 and, at the animation's "audio" event, plays the built-in clip
// "InitSceneAudio/luomaro" on the object's audio source; ShowTime seconds (game time) after it began,
// it deactivates its object. Without a skeleton it deactivates its object at once. TimeCountEnd
// tells whether the logo has ended (false from its enabling until then).
// The skeleton is the object's SkeletonAnimation: its configured animation plays, its events come
// from the skeleton data.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/object.h"

namespace engine {
class SkeletonAnimation;
struct TrackEntry;
}

namespace tabla {

class StartGame final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("StartGame")

  float ShowTime = 2.5f;
  float beginTime = 0;

  static bool TimeCountEnd() { return timeCountEnd; }

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnAnimationEvent(std::shared_ptr<engine::TrackEntry> entry, const std::string& name);
  void End();

  static inline bool timeCountEnd = false;
  bool playing_ = false;
  engine::Handle<engine::SkeletonAnimation> skeleton_;
};

}  // namespace tabla
