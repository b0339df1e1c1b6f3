// UIEventHandle: the component that forwards one registration's UI events to the scripts. The
// registry (ui_event_registry.h) subscribes one of its forwarders to the event's source; each
// forwarder passes the handle's EvtID first and calls one of the four static callbacks, which the Lua
// host subscribes to (its handlers call "LuaAPI.UI.OnEvent" and "LuaAPI.UI.OnNotify"). A forwarder
// does nothing while its callback has no listener; a listener that throws is logged and the others
// still hear the event.
//
// The enabled flag says "in use": a free handle (disabled) is the first candidate for the object's
// next registration. EvtID is the component's instance id: unique among live objects, never 0,
// never reused, stable for the component's life. When a handle is destroyed (with its object or
// alone, awoken or not) every registration of its object is removed, from the map and from every
// source still alive.
#pragma once

#include <memory>

#include "core/base/corvana_delegates.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/scroll/ui_scroll_view.h"

namespace engine {
struct TrackEntry;
namespace ui {
class UIPanel;
}
}  // namespace engine

namespace tabla {

class UIEventHandle final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("UIEventHandle")

  using SpringDirection = engine::ui::UIScrollView::SpringDirection;

  static inline CorvanaDelegates::UIObjectHandle objectHandle;
  static inline CorvanaDelegates::UIGameObjectVector2 objectVector2Handle;
  static inline CorvanaDelegates::UIObject2Handle object2Handle;
  static inline CorvanaDelegates::UIGameObject2Handle onCollisionEnter;

  int EvtID() const { return instance_id(); }

  // (id, that object)
  void HandleGoCallBack(engine::GameObject* go);
  // (id, the handle's own object)
  void HandleNonCallBack();
  // (id, the direction as an integer)
  void HandleSpringDirectionCallBack(SpringDirection direction);
  // (id, the integer)
  void HandleIntCallBack(int value);
  // (id, the handle's own object)
  void HandleSpineAnimationComplete(std::shared_ptr<engine::TrackEntry> entry);
  // (id, object, flag)
  void HandleBoolCallBack(engine::GameObject* go, bool flag);
  // (id, object, value)
  void HandleFloatCallBack(engine::GameObject* go, float value);
  // (id, object, the second object)
  void HandleObjectCallBack(engine::GameObject* go, engine::GameObject* other);
  // (id, object, the key code as an integer)
  void HandleKeyCodeCallBack(engine::GameObject* go, int key);
  // (id, the handle's own object, the panel)
  void HandlePanelCallBack(engine::ui::UIPanel* panel);
  // (id, object, x, y)
  void HandleVectorCallBack(engine::GameObject* go, engine::Vector2 v);
  // ("OnCollisionEnter", the handle's own object, null) on onCollisionEnter
  void HandleCollisionEnter();

 protected:
  void OnTeardown() override;
};

}  // namespace tabla
