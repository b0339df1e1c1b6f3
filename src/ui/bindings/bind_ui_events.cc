#include "ui/bindings/bind_ui_events.h"

#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include "ui/anim/real_time_animation.h"
#include "ui/anim/time_scale_independent.h"
#include "ui/containers/ui_container.h"
#include "ui/tweens/anim_data.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using engine::GameObject;
using engine::Object;

void BindContainers(lua::Binder& bind) {
  bind.Class<UIContainer>("UIContainer")
      .StaticMethod<lua::Select<void(const lua::Table&)>(&UIContainer::FillProperty),
                    lua::Select<void(GameObject*, const lua::Table&)>(&UIContainer::FillProperty)>(
          "FillProperty");
  bind.Class<UIInterface>("UIInterface")
      .StaticMethod<lua::Select<void(const lua::Table&)>(&UIInterface::UIContainer_FillProperty),
                    lua::Select<void(GameObject*, const lua::Table&)>(
                        &UIInterface::UIContainer_FillProperty)>("UIContainer_FillProperty");
}

void BindRealTimePlayers(lua::Binder& bind) {
  bind.Class<RealtimeWait>("TimeScaleIndependentWait").Property<&RealtimeWait::isDone>("isDone");
  using U = TimeScaleIndependentUpdate;
  bind.Class<U>("TimeScaleIndependentUpdate")
      .Method<&U::TimeScaleIndependentWaitForSeconds>("TimeScaleIndependentWaitForSeconds")
      .Field<&U::pauseWhenGameIsPaused>("pauseWhenGameIsPaused")
      .Property<[](const U& u) { return u.deltaTime; }>("deltaTime");
  using A = TimeScaleIndependentAnimation;
  bind.Class<A>("TimeScaleIndependentAnimation")
      .Base<U>()
      .Method<&A::Play>("Play")
      .Method<&A::PlayReverse>("PlayReverse")
      .Field<&A::playOnStart>("playOnStart")
      .Field<&A::playOnStartStateName>("playOnStartStateName");
  bind.Class<UIAnimationPlayer>("UIAnimationPlayer")
      .StaticMethod<lua::Select<float(Object*, const std::string&)>(&UIAnimationPlayer::GetTime)>("GetTime")
      .StaticMethod<[](Object* obj) -> std::optional<std::string> {
        if (!UIAnimationPlayer::HasGroup(obj)) return std::nullopt;
        return UIAnimationPlayer::GetGroup(obj);
      }>("GetGroup")
      .StaticMethod<&UIAnimationPlayer::DoAnimation>("DoAnimation");
  bind.Class<TAnimData>("TAnimData");
}

}  // namespace

void BindUiEvents(lua::State& state) {
  lua::Binder bind(state);
  BindContainers(bind);
  BindRealTimePlayers(bind);
}

}  // namespace tabla
