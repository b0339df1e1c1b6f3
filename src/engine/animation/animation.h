// Animation: the legacy animation component. It holds clips under names, one state per clip, and
// plays them in scaled time: each frame (Update) every enabled state advances by deltaTime × speed
// and the enabled states are sampled onto the object in the order their clips were added.
//
// At the end of a clip a state wraps by its wrap mode: Once (and Default) samples the end, then
// stops (disabled, time back to 0) when a step takes it there; Loop repeats; PingPong runs back and forth;
// ClampForever holds the end and keeps playing. A state playing backwards (negative speed) ends at time 0.
//
// Play(name) stops the other states and plays that one from its current time (a stopped state's
// time is 0; set it first to start elsewhere) at weight 1. Stop sets time 0 and disables. Sample
// applies the enabled states at their times now, whoever moved them. With playAutomatically the
// default clip plays when the component starts.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"

namespace engine {

// The play state of one clip in an Animation (named apart from the skeletal runtime's track state).
class AnimationClipState {
 public:
  AnimationClipState(std::string name, std::shared_ptr<AnimationClip> clip);

  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  float length() const { return clip_ ? clip_->length : 0.0f; }

  float time = 0;
  float speed = 1;
  float weight = 0;
  bool enabled = false;
  WrapMode wrapMode = WrapMode::Default;

  // time / length (0 for a clip of no length); setting it sets time.
  float normalizedTime() const;
  void set_normalizedTime(float value);
  // The clip time the state shows at its current time, after wrapping.
  float WrappedTime() const;

 private:
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
};

class Animation final : public Component {
 public:
  ENGINE_OBJECT_TYPE("Animation")

  bool playAutomatically = true;
  std::shared_ptr<AnimationClip> clip;                     // the default clip, added under its name on Awake
  std::vector<std::shared_ptr<AnimationClip>> animations;  // clips added under their names on Awake
  WrapMode wrapMode = WrapMode::Default;

  // Adds or replaces the state `name` for `clip` (null clips are refused).
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
  void RemoveClip(std::string_view name);
  std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
  AnimationClipState* GetState(std::string_view name) const;
  AnimationClipState* operator[](std::string_view name) const { return GetState(name); }
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  const std::vector<std::unique_ptr<AnimationClipState>>& states() const { return states_; }

  // The default clip; false when there is none.
  bool Play();
  // False when no state has that name.
  bool Play(std::string_view name);
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);
  void Sample();
  bool isPlaying() const;
  bool IsPlaying(std::string_view name) const;

  // Advances the enabled states by `dt` seconds of their time and samples them (Update does this
  // with the frame's scaled delta).
  void Advance(float dt);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  std::vector<std::unique_ptr<AnimationClipState>> states_;
  bool awake_done_ = false;
};

// A clip field of a template: the resource path of a clip, or null for none; throws TypeError when no
// clip is there.
std::shared_ptr<AnimationClip> ClipFieldValue(const nlohmann::json& value);

// Registers AnimationClip (data asset) and Animation (component; "clip" and "animations" take
// resource paths of clips). Idempotent.
void RegisterAnimationTypes();

}  // namespace engine
