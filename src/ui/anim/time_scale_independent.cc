/*
 * Turns readings of the real-time clock into steps and spends them on waits and animation states.
 * Update stores the step in deltaTime, advances the waits, then calls RealtimeStep, the hook in
 * which the animation class moves its state. Play and PlayReverse both go through Begin, which
 * records what is playing, and RealtimeStep works from that record until the state ends.
 */
#include "ui/anim/time_scale_independent.h"

#include <fmt/format.h>

#include "core/base/logger.h"
#include "core/base/number_text.h"
#include "engine/animation/animation.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type_registry.h"

namespace tabla {

std::shared_ptr<RealtimeWait> TimeScaleIndependentUpdate::TimeScaleIndependentWaitForSeconds(float seconds) {
  auto wait = std::make_shared<RealtimeWait>(seconds);
  // The list holds weak pointers, so the caller's shared pointer keeps the wait alive and Update
  // drops one that nobody holds. For 0.5 seconds and steps of 0.2, the wait is done on the third
  // step.
  if (!wait->isDone()) waits_.push_back(wait);
  return wait;
}

void TimeScaleIndependentUpdate::Awake() {
  previousTimeSinceStartup = engine::Time::realtimeSinceStartup();
}

void TimeScaleIndependentUpdate::Update() {
  const float now = engine::Time::realtimeSinceStartup();
  float step = now - previousTimeSinceStartup;
  // Stored before the pause test, so that time spent paused does not arrive as one large step
  // afterwards.
  previousTimeSinceStartup = now;
  if (step < 0) {
    Logger::Warning("Delta time less than zero, discarding (delta time was " + FloatText(step) + ")");
    step = 0;
  }
  if (pauseWhenGameIsPaused) step = 0;
  deltaTime = step;
  std::erase_if(waits_, [step](const std::weak_ptr<RealtimeWait>& w) {
    auto wait = w.lock();
    if (!wait) return true;
    wait->elapsed += step;
    return wait->isDone();
  });
  RealtimeStep();
}

engine::AnimationClipState* TimeScaleIndependentAnimation::currentState() const {
  engine::Animation* anim = animation_.get();
  return anim && !state_name_.empty() ? anim->GetState(state_name_) : nullptr;
}

// An unknown name returns before any member is changed, so a state already playing goes on with
// its own handler.
engine::AnimationClipState* TimeScaleIndependentAnimation::Begin(const std::string& stateName,
                                                                 std::function<void()> handler,
                                                                 bool reverse) {
  auto* anim = GetComponent<engine::Animation>();
  engine::AnimationClipState* state = anim ? anim->GetState(stateName) : nullptr;
  if (!state) {
    Logger::Warning(fmt::format("TimeScaleIndependentAnimation: no animation state \"{}\"", stateName));
    return nullptr;
  }
  animation_ = anim;
  state_name_ = stateName;
  state->enabled = true;
  state->weight = 1;
  currentCompletionHandler = std::move(handler);
  playReverse = reverse;
  playing = true;
  return state;
}

void TimeScaleIndependentAnimation::Play(const std::string& stateName,
                                         std::function<void()> completionHandler) {
  engine::AnimationClipState* state = Begin(stateName, std::move(completionHandler), false);
  if (!state) return;
  elapsedTime = 0;
  state->set_normalizedTime(0);
}

void TimeScaleIndependentAnimation::PlayReverse(const std::string& stateName,
                                                std::function<void()> completionHandler) {
  // Begin runs first because the end position is taken from the state it finds.
  engine::AnimationClipState* state = Begin(stateName, std::move(completionHandler), true);
  if (!state) return;
  elapsedTime = state->length();
  state->set_normalizedTime(1);
}

void TimeScaleIndependentAnimation::Start() {
  if (playOnStart) Play(playOnStartStateName, nullptr);
}

void TimeScaleIndependentAnimation::RealtimeStep() {
  if (!playing) return;
  engine::AnimationClipState* state = currentState();
  if (!state) {
    playing = false;
    return;
  }
  const float length = state->length();
  // At length 1, an elapsed time of 0.95 plus a step of 0.1 makes 1.05. The clamp samples the pose
  // at exactly 1, while the unclamped 1.05 ends the state.
  elapsedTime += playReverse ? -deltaTime : deltaTime;
  state->time = std::clamp(elapsedTime, 0.0f, length);  // normalised time elapsed / length
  // A state was found, which means animation_ still resolved, so it can be used here without
  // another test.
  animation_->Sample();
  const bool ended = playReverse ? elapsedTime <= 0 : elapsedTime >= length;
  if (!ended) return;
  // Cleared before the restart and the handler, since both can start a state and set it again.
  playing = false;
  state->enabled = false;
  if (state->wrapMode == engine::WrapMode::Loop) {
    // Again the same way; the handler goes.
    if (playReverse)
      PlayReverse(state_name_, nullptr);
    else
      Play(state_name_, nullptr);
    return;
  }
  // The handler is taken out and the member cleared before the call, so a handler that plays
  // another state can install a new one without losing it. The explicit null is needed because a
  // moved-from std::function has unspecified content.
  if (auto handler = std::move(currentCompletionHandler)) {
    currentCompletionHandler = nullptr;
    try {
      handler();
    } catch (const std::exception& e) {
      engine::Log::Exception(e.what(), "in a TimeScaleIndependentAnimation completion handler");
    }
  }
}

void RegisterTimeScaleIndependentTypes() {
  using engine::TypeRegistry;
  TypeRegistry::AddComponent<TimeScaleIndependentUpdate>().Field(
      "pauseWhenGameIsPaused", &TimeScaleIndependentUpdate::pauseWhenGameIsPaused);
  TypeRegistry::AddComponent<TimeScaleIndependentAnimation>()
      .Base<TimeScaleIndependentUpdate>()
      .Field("playOnStart", &TimeScaleIndependentAnimation::playOnStart)
      .Field("playOnStartStateName", &TimeScaleIndependentAnimation::playOnStartStateName);
}

}  // namespace tabla
