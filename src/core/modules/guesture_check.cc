#include "core/modules/guesture_check.h"

#include "core/links/ui_links.h"

namespace tabla {

void GuestureCheck::OnPress(engine::GameObject* go, bool pressed) {
  if (!pressNotify.empty()) pressNotify.Invoke("GuestureEvent.OnPress", pressed, go);
}

void GuestureCheck::OnDragStart(engine::GameObject* go) {
  if (!dragNotify.empty()) dragNotify.Invoke("GuestureEvent.OnDragStart", go);
}

void GuestureCheck::OnDragEnd(engine::GameObject* go) {
  if (!dragNotify.empty()) dragNotify.Invoke("GuestureEvent.OnDragEnd", go);
}

void GuestureCheck::Start() {
  if (gameObject()->destroy_pending()) return;  // a duplicate, going away
  UICameraLink& ui = UICameraLink::Get();
  if (auto* press = ui.onPress()) press->Add(&GuestureCheck::OnPress);
  if (auto* start = ui.onDragStart()) start->Add(&GuestureCheck::OnDragStart);
  if (auto* end = ui.onDragEnd()) end->Add(&GuestureCheck::OnDragEnd);
  listening_ = true;
}

void GuestureCheck::OnDestroy() {
  if (listening_) {
    UICameraLink& ui = UICameraLink::Get();
    if (auto* press = ui.onPress()) press->Remove(&GuestureCheck::OnPress);
    if (auto* start = ui.onDragStart()) start->Remove(&GuestureCheck::OnDragStart);
    if (auto* end = ui.onDragEnd()) end->Remove(&GuestureCheck::OnDragEnd);
    listening_ = false;
  }
  SingletonComponent<GuestureCheck>::OnDestroy();
}

}  // namespace tabla
