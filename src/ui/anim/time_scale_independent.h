// Components that animate in real time, whatever the engine's time scale (pause menus, dialogs over
// a frozen table).
//
// TimeScaleIndependentUpdate measures the real time between its frames (deltaTime); a negative step
// warns and counts as 0; with pauseWhenGameIsPaused every step is 0. TimeScaleIndependentAnimation
// plays states of the object's legacy Animation by that time: Play from the start, PlayReverse from
// the end; at the end the state stops and is disabled, then a looping state starts again the same
// way without a handler, any other calls its completion handler. TimeScaleIndependentParticleSystem
// lives with the particle systems (ui/anim/time_scale_independent_particles.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Animation;
class AnimationClipState;
}  // namespace engine

namespace tabla {

// What TimeScaleIndependentWaitForSeconds returns: done once its component's real-time steps after
// it was made add up to `seconds` (at once for seconds <= 0). Scripts wait with coroutine.www(wait).
class RealtimeWait {
 public:
  explicit RealtimeWait(float seconds) : seconds(seconds) {}
  bool isDone() const { return seconds <= 0 || elapsed >= seconds; }
  float seconds;
  float elapsed = 0;
};

class TimeScaleIndependentUpdate : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("TimeScaleIndependentUpdate")

  bool pauseWhenGameIsPaused = false;
  float previousTimeSinceStartup = 0;
  float deltaTime = 0;

  std::shared_ptr<RealtimeWait> TimeScaleIndependentWaitForSeconds(float seconds);

 protected:
  void Awake() override;
  void Update() override;
  // The real-time step of this frame, after the base bookkeeping (deltaTime is set).
  virtual void RealtimeStep() {}

 private:
  std::vector<std::weak_ptr<RealtimeWait>> waits_;
};

class TimeScaleIndependentAnimation : public TimeScaleIndependentUpdate {
 public:
  ENGINE_OBJECT_TYPE("TimeScaleIndependentAnimation")

  bool playOnStart = false;
  std::string playOnStartStateName;
  std::function<void()> currentCompletionHandler;
  float elapsedTime = 0;
  bool playing = false;
  bool playReverse = false;

  // An unknown state name warns and plays nothing.
  void Play(const std::string& stateName, std::function<void()> completionHandler);
  void PlayReverse(const std::string& stateName, std::function<void()> completionHandler);
  // The state being played (null when none, or when its animation is gone).
  engine::AnimationClipState* currentState() const;

 protected:
  void Start() override;
  void RealtimeStep() override;

 private:
  engine::AnimationClipState* Begin(const std::string& stateName, std::function<void()> handler,
                                    bool reverse);

  engine::Handle<engine::Animation> animation_;
  std::string state_name_;
};

// The component types of this file, for templates.
void RegisterTimeScaleIndependentTypes();

}  // namespace tabla
