/*
 * Turns the toolkit's differing callback signatures into calls on a few static delegates that all
 * handles share. Since the delegates are shared, listeners tell registrations apart by the EvtID
 * that each forwarder except the collision one passes first. Events that bring no object of their
 * own are reported with gameObject(). The event table binds these methods by member pointer, so
 * changing a parameter list also affects the rows that name the method. Teardown calls back into
 * the registry.
 */
#include "ui/events/ui_event_handle.h"

#include "engine/scene/game_object.h"
#include "engine/skeleton/animation_state.h"
#include "engine/ui/panel/ui_panel.h"
#include "ui/events/ui_event_registry.h"

namespace tabla {

// The object passed on is the one the source reports, which need not be the handle's own.
void UIEventHandle::HandleGoCallBack(engine::GameObject* go) {
  objectHandle.InvokeLogged("in UIEventHandle.objectHandle", EvtID(), ScriptValue(go));
}

void UIEventHandle::HandleNonCallBack() {
  objectHandle.InvokeLogged("in UIEventHandle.objectHandle", EvtID(), ScriptValue(gameObject()));
}

// The script sees the enumerator's number, so reordering SpringDirection changes what scripts
// receive.
void UIEventHandle::HandleSpringDirectionCallBack(SpringDirection direction) {
  objectHandle.InvokeLogged("in UIEventHandle.objectHandle", EvtID(),
                            ScriptValue(static_cast<int>(direction)));
}

void UIEventHandle::HandleIntCallBack(int value) {
  objectHandle.InvokeLogged("in UIEventHandle.objectHandle", EvtID(), ScriptValue(value));
}

// The track entry is dropped, but the parameter must stay: the method is bound to the animation
// state's Complete delegate, which supplies it.
void UIEventHandle::HandleSpineAnimationComplete(std::shared_ptr<engine::TrackEntry>) {
  objectHandle.InvokeLogged("in UIEventHandle.objectHandle", EvtID(), ScriptValue(gameObject()));
}

void UIEventHandle::HandleBoolCallBack(engine::GameObject* go, bool flag) {
  object2Handle.InvokeLogged("in UIEventHandle.object2Handle", EvtID(), go, ScriptValue(flag));
}

void UIEventHandle::HandleFloatCallBack(engine::GameObject* go, float value) {
  object2Handle.InvokeLogged("in UIEventHandle.object2Handle", EvtID(), go, ScriptValue(double{value}));
}

void UIEventHandle::HandleObjectCallBack(engine::GameObject* go, engine::GameObject* other) {
  object2Handle.InvokeLogged("in UIEventHandle.object2Handle", EvtID(), go, ScriptValue(other));
}

void UIEventHandle::HandleKeyCodeCallBack(engine::GameObject* go, int key) {
  object2Handle.InvokeLogged("in UIEventHandle.object2Handle", EvtID(), go, ScriptValue(key));
}

void UIEventHandle::HandlePanelCallBack(engine::ui::UIPanel* panel) {
  object2Handle.InvokeLogged("in UIEventHandle.object2Handle", EvtID(), gameObject(), ScriptValue(panel));
}

void UIEventHandle::HandleVectorCallBack(engine::GameObject* go, engine::Vector2 v) {
  objectVector2Handle.InvokeLogged("in UIEventHandle.objectVector2Handle", EvtID(), go, v.x, v.y);
}

// The event name takes the place of the id here, so a listener can tell sources apart only by the
// object.
void UIEventHandle::HandleCollisionEnter() {
  onCollisionEnter.InvokeLogged("in UIEventHandle.onCollisionEnter", "OnCollisionEnter", gameObject(),
                                nullptr);
}

// The first call removes the registrations of the object's enabled handles. The second covers this
// handle if that pass did not reach it, and does nothing when its record is already gone.
void UIEventHandle::OnTeardown() {
  UIEventRegistry::DelGameEvtArg(gameObject());
  UIEventRegistry::DelEvtArg(EvtID());
}

}  // namespace tabla
