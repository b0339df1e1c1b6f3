/*
 * Connects the UI's event handlers, tween cache and real-time animation to the links through which
 * other layers reach them, and registers the component types and animatable widget properties
 * involved. InstallUiEventLinks hands over the link objects and the loader that GameConfig calls,
 * while RegisterUiEventTypes fills the type and property registries and does its work only on the
 * first call.
 */
#include "ui/ui_events_setup.h"

#include <memory>

#include "content/animation_players_link.h"
#include "content/version_manager.h"
#include "core/links/ui_links.h"
#include "engine/animation/animation.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/core/ui_widget.h"
#include "ui/anim/real_time_animation.h"
#include "ui/anim/time_scale_independent.h"
#include "ui/anim/ui_effect_scale.h"
#include "ui/containers/ngui_drag_item_for_lua.h"
#include "ui/containers/psd_data_recorder.h"
#include "ui/containers/ui_container.h"
#include "ui/events/ui_event_handle.h"
#include "ui/tweens/anim_data.h"
#include "ui/tweens/anim_player.h"
#include "ui/tweens/game_config.h"

namespace tabla {

namespace {

// Each accessor returns the address of a static delegate of UIEventHandle, so a subscription made
// through the link changes the delegate the class itself holds, not a copy.
class EventHandleLink final : public UIEventHandleLink {
 public:
  CorvanaDelegates::UIObject2Handle* object2Handle() override { return &UIEventHandle::object2Handle; }
  CorvanaDelegates::UIObjectHandle* objectHandle() override { return &UIEventHandle::objectHandle; }
  CorvanaDelegates::UIGameObjectVector2* objectVector2Handle() override {
    return &UIEventHandle::objectVector2Handle;
  }
  CorvanaDelegates::UIGameObject2Handle* onCollisionEnter() override {
    return &UIEventHandle::onCollisionEnter;
  }
};

class PlayersLink final : public AnimationPlayersLink {
 public:
  void ClearTweenCache() override {
    // With no GameConfig instance the call does nothing.
    if (GameConfig* config = GameConfig::Instance()) config->ClearTweenCache();
  }
  void UseRealTimeAnimation(engine::GameObject* obj) override {
    // An object that already has the component keeps it, with its time put back to 0, so repeated
    // calls do not add a second one.
    auto* realtime = obj->GetComponent<RealTimeAnimation>();
    if (realtime)
      realtime->time = 0;
    else
      realtime = obj->AddComponent<RealTimeAnimation>();
    // Runs on both paths, since a reused component may have been disabled in the meantime.
    realtime->set_enabled(true);
  }
};

// Clips animate a widget's alpha ("alpha") and colour ("color.r" ... "color.a").
void AddWidgetProperties() {
  using engine::AnimatedProperties;
  using engine::ui::UIWidget;
  // The cast is unchecked, so the accessors below must be given only components that are
  // UIWidgets.
  auto widget = [](engine::Component& c) -> UIWidget& { return static_cast<UIWidget&>(c); };
  AnimatedProperties::Add(
      "UIWidget", "alpha", "",
      [widget](engine::Component& c) { return AnimatedProperties::Values{widget(c).alpha()}; },
      [widget](engine::Component& c, const AnimatedProperties::Values& v) { widget(c).set_alpha(v[0]); });
  // Getter and setter must both keep the order r, g, b, a, which matches the letters of "rgba";
  // index 3 is alpha in each.
  AnimatedProperties::Add(
      "UIWidget", "color", "rgba",
      [widget](engine::Component& c) {
        const engine::Color k = widget(c).color();
        return AnimatedProperties::Values{k.r, k.g, k.b, k.a};
      },
      [widget](engine::Component& c, const AnimatedProperties::Values& v) {
        widget(c).set_color({v[0], v[1], v[2], v[3]});
      });
}

}  // namespace

void InstallUiEventLinks() {
  UIEventHandleLink::Install(std::make_shared<EventHandleLink>());
  AnimationPlayersLink::Install(std::make_shared<PlayersLink>());
  GameConfig::loader = [](const std::string& path) {
    return VersionManager::LoadScriptableObject<engine::Object>(path);
  };
}

// RegisterUiTypes calls this too, so the flag lets a direct call come before or after it without
// registering twice.
void RegisterUiEventTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterAnimationTypes();
  RegisterTimeScaleIndependentTypes();
  RegisterRealTimeAnimationTypes();
  RegisterEffectPlayerTypes();
  engine::TypeRegistry::AddComponent<UIEventHandle>();
  engine::TypeRegistry::AddComponent<NguiDragItemForLua>();
  AddWidgetProperties();
  RegisterAnimDataTypes();
  RegisterContainerTypes();
  engine::TypeRegistry::AddComponent<PsdDataRecorder>();
  engine::TypeRegistry::AddComponent<GameConfig>();
  engine::TypeRegistry::AddComponent<AnimPlayer>()
      .Field("animkey", &AnimPlayer::animkey)
      .Field("target", &AnimPlayer::target)
      .Field("targetWorldPos", &AnimPlayer::targetWorldPos);
}

}  // namespace tabla
