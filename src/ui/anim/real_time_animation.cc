/*
 * Drives an object's legacy animation in two ways: a step that moves it while the time scale is 0,
 * and a player that puts clips on it under "Show", "Hide" and the clips' own names. The player's
 * Awake has to run before the rest of it is used, since it registers the clips and settles the
 * inTime and outTime that GetTime reports. The static functions take a game object or a component,
 * look up its player through Of, and fall back to a neutral result without one.
 */
#include "ui/anim/real_time_animation.h"

#include "core/base/logger.h"
#include "engine/animation/animation.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/type_registry.h"
#include "ui/anim/time_scale_independent.h"

namespace tabla {

void RealTimeAnimation::OnEnable() {
  mAnim = GetComponent<engine::Animation>();
}

void RealTimeAnimation::Update() {
  engine::Animation* anim = mAnim.get();
  if (!anim) {
    set_enabled(false);
    return;
  }
  if (engine::Time::timeScale() != 0) return;
  // With time at 1.5 after this addition, a state of length 2 goes to 0.75. States of length 0 are
  // passed over below because the length is the divisor.
  time += engine::Time::unscaledDeltaTime();
  for (const auto& state : anim->states())
    if (state->enabled && state->length() > 0) state->set_normalizedTime(time / state->length());
  anim->Sample();
}

// Tries obj as a game object first, then as a component whose game object is taken. A null obj
// fails both casts and gives null.
UIAnimationPlayer* UIAnimationPlayer::Of(engine::Object* obj) {
  engine::GameObject* go = dynamic_cast<engine::GameObject*>(obj);
  if (!go)
    if (auto* c = dynamic_cast<engine::Component*>(obj)) go = c->gameObject();
  return go ? go->GetComponent<UIAnimationPlayer>() : nullptr;
}

float UIAnimationPlayer::GetTime(engine::Object* obj, const std::string& name) {
  UIAnimationPlayer* p = Of(obj);
  return p ? p->GetTime(name) : 0.0f;
}

std::string UIAnimationPlayer::GetGroup(engine::Object* obj) {
  UIAnimationPlayer* p = Of(obj);
  return p ? p->group : std::string();
}

bool UIAnimationPlayer::HasGroup(engine::Object* obj) {
  return Of(obj) != nullptr;
}

float UIAnimationPlayer::DoAnimation(engine::Object* obj, const std::string& name, bool) {
  if (UIAnimationPlayer* p = Of(obj)) p->PlayAnim(name);
  return 0;
}

void UIAnimationPlayer::Awake() {
  auto* anim = GetComponent<engine::Animation>();
  if (!anim) anim = gameObject()->AddComponent<engine::Animation>();
  anim->playAutomatically = false;
  _animComp = anim;
  // A component already on the object is kept even when isTimeScaleIndependent is false. PlayAnim
  // tests the flag again, so its presence alone does not change how clips are played.
  auto* timed = GetComponent<TimeScaleIndependentAnimation>();
  if (!timed && isTimeScaleIndependent) timed = gameObject()->AddComponent<TimeScaleIndependentAnimation>();
  _timeAnimComp = timed;
  if (!inAnimation) {
    Logger::Error("Fatal Error. inAnimation is null.");
    return;
  }
  // A time of 0 stands for the clip's own length: an in clip of 0.5 with no out clip gives 0.5 for
  // both. Without isBlock both times become 0, whatever was set before.
  if (isBlock) {
    if (inTime == 0) inTime = inAnimation->length;
    if (outTime == 0) outTime = outAnimation ? outAnimation->length : inAnimation->length;
  } else {
    inTime = 0;
    outTime = 0;
  }
  anim->AddClip(inAnimation, "Show");
  if (outAnimation) {
    anim->AddClip(outAnimation, "Hide");
  } else {
    // The in clip is registered a second time under its own state, so the negative speed leaves
    // "Show" alone. hide_reversed_ tells PlayAnim to start this state from its end.
    anim->AddClip(inAnimation, "Hide");
    anim->GetState("Hide")->speed = -1;
    hide_reversed_ = true;
  }
  for (const auto& clip : otherAnims)
    if (clip) anim->AddClip(clip, clip->name());
}

float UIAnimationPlayer::GetTime(const std::string& name) const {
  if (name == "Show") return inTime;
  if (name == "Hide") return outTime;
  engine::Animation* anim = _animComp.get();
  auto clip = anim ? anim->GetClip(name) : nullptr;
  return clip ? clip->length : 0.0f;
}

void UIAnimationPlayer::PlayAnim(const std::string& name) {
  engine::Animation* anim = _animComp.get();
  engine::AnimationClipState* state = anim ? anim->GetState(name) : nullptr;
  if (!state) return;
  const bool reversed = hide_reversed_ && name == "Hide";
  if (TimeScaleIndependentAnimation* timed = _timeAnimComp.get(); timed && isTimeScaleIndependent) {
    if (reversed)
      timed->PlayReverse(name, nullptr);
    else
      timed->Play(name, nullptr);
    return;
  }
  // The speed of -1 runs the time downwards, so the state has to begin at its length to pass
  // through the whole clip.
  if (reversed) state->time = state->length();
  anim->Play(name);
}

void RegisterRealTimeAnimationTypes() {
  using engine::ClipFieldValue;
  using engine::FieldContext;
  using json = nlohmann::json;
  engine::TypeRegistry::AddComponent<RealTimeAnimation>().Field("time", &RealTimeAnimation::time);
  engine::TypeRegistry::AddComponent<UIAnimationPlayer>()
      .Field("isTimeScaleIndependent", &UIAnimationPlayer::isTimeScaleIndependent)
      .Field("group", &UIAnimationPlayer::group)
      .Field("isBlock", &UIAnimationPlayer::isBlock)
      .Field("inTime", &UIAnimationPlayer::inTime)
      .Field("outTime", &UIAnimationPlayer::outTime)
      .Setter("inAnimation", [](UIAnimationPlayer& p, const json& v,
                                const FieldContext&) { p.inAnimation = ClipFieldValue(v); })
      .Setter("outAnimation", [](UIAnimationPlayer& p, const json& v,
                                 const FieldContext&) { p.outAnimation = ClipFieldValue(v); })
      .Setter("otherAnims", [](UIAnimationPlayer& p, const json& v, const FieldContext&) {
        p.otherAnims.clear();
        for (const json& item : v) p.otherAnims.push_back(ClipFieldValue(item));
      });
}

}  // namespace tabla
