/*
 * Relays three UICameraLink notices through static handlers to two static delegates. The component
 * instance takes no part in the forwarding; it only owns the subscriptions, which Start creates
 * and OnDestroy drops.
 */
#include "core/modules/guesture_check.h"

#include "core/links/ui_links.h"

namespace tabla {

void GuestureCheck::OnPress(engine::GameObject* go, bool pressed) {
  if (!pressNotify.empty())
    pressNotify.InvokeLogged("GuestureCheck.pressNotify", "GuestureEvent.OnPress", pressed, go);
}

void GuestureCheck::OnDragStart(engine::GameObject* go) {
  if (!dragNotify.empty())
    dragNotify.InvokeLogged("GuestureCheck.dragNotify", "GuestureEvent.OnDragStart", go);
}

void GuestureCheck::OnDragEnd(engine::GameObject* go) {
  if (!dragNotify.empty()) dragNotify.InvokeLogged("GuestureCheck.dragNotify", "GuestureEvent.OnDragEnd", go);
}

void GuestureCheck::Start() {
  // The handlers are static, so a second subscribed instance would deliver each notice twice.
  if (gameObject()->destroy_pending()) return;  // a duplicate, going away
  using Press = UICameraLink::PressNotice;
  using Drag = UICameraLink::DragNotice;
  notices_.push_back(UICameraLink::Follow(&UICameraLink::onPress, Press::Bind(&GuestureCheck::OnPress)));
  notices_.push_back(
      UICameraLink::Follow(&UICameraLink::onDragStart, Drag::Bind(&GuestureCheck::OnDragStart)));
  notices_.push_back(UICameraLink::Follow(&UICameraLink::onDragEnd, Drag::Bind(&GuestureCheck::OnDragEnd)));
}

void GuestureCheck::OnDestroy() {
  // Dropping the subscriptions ends the listening. For a duplicate that left Start early the list
  // is already empty.
  notices_.clear();
  SingletonComponent<GuestureCheck>::OnDestroy();
}

}  // namespace tabla
