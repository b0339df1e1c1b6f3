// RealTimeAnimation: keeps the object's legacy animation moving while the engine's time scale is
// exactly 0. Each such frame `time` grows by the unscaled frame time, every playing state is put at
// the normalised time time / its length, and the animation is sampled. At any other time scale it
// does nothing. It never resets `time` itself (VersionManager.PlayAnimation does, when it starts a
// clip). Without an animation component it disables itself.
//
// UIAnimationPlayer: a panel's show, hide and other clips on the object's legacy animation, played
// there or through the object's TimeScaleIndependentAnimation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Animation;
class AnimationClip;
class GameObject;
}  // namespace engine

namespace tabla {

class TimeScaleIndependentAnimation;

class RealTimeAnimation final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("RealTimeAnimation")

  engine::Handle<engine::Animation> mAnim;
  float time = 0;

 protected:
  void OnEnable() override;
  void Update() override;
};

class UIAnimationPlayer final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("UIAnimationPlayer")

  bool isTimeScaleIndependent = false;
  std::string group;
  bool isBlock = true;
  float inTime = 0;
  float outTime = 0;
  std::shared_ptr<engine::AnimationClip> inAnimation;
  std::shared_ptr<engine::AnimationClip> outAnimation;
  std::vector<std::shared_ptr<engine::AnimationClip>> otherAnims;
  engine::Handle<engine::Animation> _animComp;
  engine::Handle<TimeScaleIndependentAnimation> _timeAnimComp;

  // The component's GetTime(name); 0 without the component.
  static float GetTime(engine::Object* obj, const std::string& name);
  // Its group; empty (the scripts' nil) without the component.
  static std::string GetGroup(engine::Object* obj);
  static bool HasGroup(engine::Object* obj);
  // Plays the clip when the object has the component; returns 0 (autoDestroy is not read).
  static float DoAnimation(engine::Object* obj, const std::string& name, bool autoDestroy);

  // "Show": inTime; "Hide": outTime; another registered clip: its length; else 0.
  float GetTime(const std::string& name) const;
  // Nothing for a name that is not registered.
  void PlayAnim(const std::string& name);

 protected:
  void Awake() override;

 private:
  static UIAnimationPlayer* Of(engine::Object* obj);
  bool hide_reversed_ = false;  // "Hide" is the in clip played backwards
};

void RegisterRealTimeAnimationTypes();

}  // namespace tabla
