/*
 * Registers the event-argument, tween, clock, container and real-time animation classes with Lua.
 * BindUiEvents builds one Binder on the state and passes it through five helpers, each covering
 * one group of classes. Most entries point straight at a C++ function; small lambdas step in where
 * an optional value or a read-only view has to be translated. The helpers hold no state, and what
 * scripts change through fields and setters lives in the bound C++ classes.
 */
#include "ui/bindings/bind_ui_events.h"

#include "content/version_manager.h"
#include "engine/animation/animation_clip.h"
#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "ui/anim/real_time_animation.h"
#include "ui/anim/time_scale_independent.h"
#include "ui/containers/ui_container.h"
#include "ui/facade/ui_tools.h"
#include "ui/tweens/anim_data.h"
#include "ui/tweens/tween_util.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using engine::GameObject;
using engine::Object;

using engine::Transform;
using engine::Vector3;

// AnimationClip offers name and length through getter lambdas, one calling a method and the other
// reading a field, so scripts see both as plain properties and get no setter for either. TAnimData
// is registered without members before UITools, whose tween functions take it as an argument.
void BindRegistryAndKeyedTweens(lua::Binder& bind) {
  using U = UITools;
  bind.Class<VersionManager>("VersionManager").StaticMethod<&VersionManager::PlayAnimation>("PlayAnimation");
  // A legacy clip (ResourceManager.LoadAnimation), handed back to the engine's animation.
  bind.Class<engine::AnimationClip>("AnimationClip")
      .Property<[](const engine::AnimationClip& c) { return c.name(); }>("name")
      .Property<[](const engine::AnimationClip& c) { return c.length; }>("length");
  bind.Class<TAnimData>("TAnimData");  // opaque: handed back to PlayLumenoTween and GetLumenoTweenTime
  // Adds to the UITools name that BindUITools also uses, so both must keep the same type and
  // string. Several callables in one StaticMethod share one script name and differ by their
  // arguments. PlayLumenoTween has three forms: object, key, Transform and one float; object, key
  // and four floats; or object, TAnimData and four floats. Keep the signatures distinct when
  // adding a form, since scripts use the same name for each.
  bind.Class<U>("UITools")
      .StaticMethod<lua::Select<int(GameObject*, const std::string&, const std::string&, const std::string&)>(
                        &U::AddEvtArg),
                    lua::Select<int(GameObject*, const std::string&, const std::string&)>(&U::AddEvtArg)>(
          "AddEvtArg")
      .StaticMethod<&U::DelEvtArg>("DelEvtArg")
      .StaticMethod<&U::DelGameEvtArg>("DelGameEvtArg")
      .StaticMethod<
          lua::Select<float(GameObject*, const std::string&, Transform*, float)>(&U::PlayLumenoTween),
          lua::Select<float(GameObject*, const std::string&, float, float, float, float)>(
              &U::PlayLumenoTween),
          lua::Select<float(GameObject*, TAnimData*, float, float, float, float)>(&U::PlayLumenoTween)>(
          "PlayLumenoTween")
      .StaticMethod<lua::Select<float(const std::string&, float)>(&U::GetLumenoTweenTime),
                    lua::Select<float(TAnimData*, float)>(&U::GetLumenoTweenTime)>("GetLumenoTweenTime")
      .StaticMethod<[](const std::string& key, std::vector<GameObject*> owners,
                       std::optional<std::vector<Vector3>> targets, int offset) {
        // Targets may be left out: a missing list becomes an empty vector, so PlayLumenoGroupAnim
        // receives a real vector either way and cannot tell an omitted list from an empty one.
        return U::PlayLumenoGroupAnim(key, owners, targets ? *targets : std::vector<Vector3>{}, offset);
      }>("PlayLumenoGroupAnim")
      .StaticMethod<&U::GetLumenoGroupAnimTime>("GetLumenoGroupAnimTime")
      .StaticMethod<&U::GetLumenoGroupAnimLength>("GetLumenoGroupAnimLength");
}

void BindTweenUtil(lua::Binder& bind) {
  using T = TweenUtil;
  // StaticField exposes the C++ static itself, so path is one value shared by scripts and C++
  // rather than a copy per caller. The methods are bound by bare address, which compiles only
  // while each name has a single overload; adding a second one to TweenUtil means choosing with
  // lua::Select here. The script strings repeat the C++ spelling, RotatioTo included, and scripts
  // depend on them as they stand.
  bind.Class<T>("TweenUtil")
      .StaticField<&T::path>("path")
      .StaticMethod<&T::BeginTweenPosition>("BeginTweenPosition")
      .StaticMethod<&T::BeginTweenScale>("BeginTweenScale")
      .StaticMethod<&T::BeginTweenRotation>("BeginTweenRotation")
      .StaticMethod<&T::BeginTweenAlpha>("BeginTweenAlpha")
      .StaticMethod<&T::BeginTweenWidth>("BeginTweenWidth")
      .StaticMethod<&T::BeginTweenHeight>("BeginTweenHeight")
      .StaticMethod<&T::BeginTweenFill>("BeginTweenFill")
      .StaticMethod<&T::BeginTweenColor>("BeginTweenColor")
      .StaticMethod<&T::PositionWorld>("PositionWorld")
      .StaticMethod<&T::PositionWorldWD>("PositionWorldWD")
      .StaticMethod<&T::PositionLocal>("PositionLocal")
      .StaticMethod<&T::PositionLocalWD>("PositionLocalWD")
      .StaticMethod<&T::PositionWorldTo>("PositionWorldTo")
      .StaticMethod<&T::PositionWorldToWD>("PositionWorldToWD")
      .StaticMethod<&T::PositionLocalTo>("PositionLocalTo")
      .StaticMethod<&T::PositionLocalToWD>("PositionLocalToWD")
      .StaticMethod<&T::PositionWorldToObject>("PositionWorldToObject")
      .StaticMethod<&T::PositionLocalToObject>("PositionLocalToObject")
      .StaticMethod<&T::ScaleToOne>("ScaleToOne")
      .StaticMethod<&T::ScaleToOneWD>("ScaleToOneWD")
      .StaticMethod<&T::ScaleToZero>("ScaleToZero")
      .StaticMethod<&T::ScaleToZeroWD>("ScaleToZeroWD")
      .StaticMethod<&T::Scale>("Scale")
      .StaticMethod<&T::ScaleWD>("ScaleWD")
      .StaticMethod<&T::ScaleTo>("ScaleTo")
      .StaticMethod<&T::ScaleToWD>("ScaleToWD")
      .StaticMethod<&T::ScaleToObject>("ScaleToObject")
      .StaticMethod<&T::Rotation>("Rotation")
      .StaticMethod<&T::RotationWD>("RotationWD")
      .StaticMethod<&T::RotatioTo>("RotatioTo")
      .StaticMethod<&T::RotationXWD>("RotationXWD")
      .StaticMethod<&T::RotationXToWD>("RotationXToWD")
      .StaticMethod<&T::RotationYWD>("RotationYWD")
      .StaticMethod<&T::RotationYToWD>("RotationYToWD")
      .StaticMethod<&T::RotationZWD>("RotationZWD")
      .StaticMethod<&T::RotationZToWD>("RotationZToWD")
      .StaticMethod<&T::CleanAllTween>("CleanAllTween")
      .StaticMethod<&T::AddITweenPathPoint>("AddITweenPathPoint")
      .StaticMethod<&T::ClearITweenPathPoint>("ClearITweenPathPoint")
      .StaticMethod<&T::AddITweenMove>("AddITweenMove")
      .StaticMethod<&T::AddITweenRotateAdd>("AddITweenRotateAdd")
      .StaticMethod<&T::iTweenStop>("iTweenStop");
}

// The engine's clock as scripts read and pause it.
void BindTime(lua::Binder& bind) {
  using engine::Time;
  // Only timeScale is given a setter as its second accessor; the other three values are registered
  // with a getter alone.
  bind.Class<Time>("Time")
      .StaticProperty<&Time::timeScale, &Time::setTimeScale>("timeScale")
      .StaticProperty<&Time::deltaTime>("deltaTime")
      .StaticProperty<&Time::unscaledDeltaTime>("unscaledDeltaTime")
      .StaticProperty<&Time::realtimeSinceStartup>("realtimeSinceStartup");
}

void BindContainers(lua::Binder& bind) {
  // The one-argument form finds its object in the table's own gameObject entry, while the
  // two-argument form is told which object to read. Both then fill the table from the UIContainer
  // on that object, and leave it untouched when there is none.
  bind.Class<UIContainer>("UIContainer")
      .Base<engine::Component>()
      .StaticMethod<lua::Select<void(const lua::Table&)>(&UIContainer::FillProperty),
                    lua::Select<void(GameObject*, const lua::Table&)>(&UIContainer::FillProperty)>(
          "FillProperty");
  // Takes the same two argument lists as UIContainer.FillProperty, under a second class and method
  // name.
  bind.Class<UIInterface>("UIInterface")
      .StaticMethod<lua::Select<void(const lua::Table&)>(&UIInterface::UIContainer_FillProperty),
                    lua::Select<void(GameObject*, const lua::Table&)>(
                        &UIInterface::UIContainer_FillProperty)>("UIContainer_FillProperty");
}

void BindRealTimePlayers(lua::Binder& bind) {
  // The script name differs from the C++ type here: RealtimeWait appears to scripts as
  // TimeScaleIndependentWait.
  bind.Class<RealtimeWait>("TimeScaleIndependentWait").Property<&RealtimeWait::isDone>("isDone");
  using U = TimeScaleIndependentUpdate;
  // Field gives access to the member itself, so scripts can switch pauseWhenGameIsPaused. The
  // deltaTime member goes through a getter lambda instead, which returns its value and offers no
  // way to write it.
  bind.Class<U>("TimeScaleIndependentUpdate")
      .Base<engine::Component>()
      .Method<&U::TimeScaleIndependentWaitForSeconds>("TimeScaleIndependentWaitForSeconds")
      .Field<&U::pauseWhenGameIsPaused>("pauseWhenGameIsPaused")
      .Property<[](const U& u) { return u.deltaTime; }>("deltaTime");
  using A = TimeScaleIndependentAnimation;
  // Declares U as its base, and is registered after it, so the wait method and the pause field
  // belong to this class as well.
  bind.Class<A>("TimeScaleIndependentAnimation")
      .Base<U>()
      .Method<&A::Play>("Play")
      .Method<&A::PlayReverse>("PlayReverse")
      .Field<&A::playOnStart>("playOnStart")
      .Field<&A::playOnStartStateName>("playOnStartStateName");
  bind.Class<UIAnimationPlayer>("UIAnimationPlayer")
      .Base<engine::Component>()
      .StaticMethod<lua::Select<float(Object*, const std::string&)>(&UIAnimationPlayer::GetTime)>("GetTime")
      .StaticMethod<[](Object* obj) -> std::optional<std::string> {
        // HasGroup is asked first so that an object without a group yields an empty optional,
        // which a script can tell apart from a group name of any spelling.
        if (!UIAnimationPlayer::HasGroup(obj)) return std::nullopt;
        return UIAnimationPlayer::GetGroup(obj);
      }>("GetGroup")
      .StaticMethod<&UIAnimationPlayer::DoAnimation>("DoAnimation");
}

}  // namespace

void BindUiEvents(lua::State& state) {
  lua::Binder bind(state);
  BindRegistryAndKeyedTweens(bind);
  BindTweenUtil(bind);
  BindTime(bind);
  BindContainers(bind);
  BindRealTimePlayers(bind);
}

}  // namespace tabla
