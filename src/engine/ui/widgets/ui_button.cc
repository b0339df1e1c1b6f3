/*
 * Turns pointer events into state, colour and callbacks. Button events pass the isEnabled() check
 * before SetState paints the target widget or onClick runs, while a toggle's value changes only in
 * Apply, which also updates the rest of its group. Both classes publish themselves in a static
 * current pointer while their callbacks run.
 */
#include "engine/ui/widgets/ui_button.h"

#include "engine/render/box_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/core/ui_widget.h"

namespace engine::ui {

void UIButton::Awake() {
  if (!tweenTarget) tweenTarget = Handle<GameObject>(gameObject());
  // The widget's colour at this moment becomes the Normal colour, replacing whatever defaultColor
  // held.
  if (UIWidget* w = TargetWidget()) defaultColor = w->color(), color_taken_ = true;
}

UIWidget* UIButton::TargetWidget() const {
  GameObject* go = tweenTarget ? tweenTarget.get() : gameObject();
  return go ? go->GetComponent<UIWidget>() : nullptr;
}

bool UIButton::isEnabled() const {
  if (!enabled()) return false;
  auto* box = gameObject()->GetComponent<BoxCollider>();
  return !box || box->enabled();
}

void UIButton::set_isEnabled(bool on) {
  // The collider carries the flag that isEnabled() reads back; the component's own enabled() is
  // not changed.
  if (auto* box = gameObject()->GetComponent<BoxCollider>()) box->set_enabled(on);
  SetState(on ? State::Normal : State::Disabled);
}

void UIButton::SetState(State state) {
  state_ = state;
  UIWidget* w = TargetWidget();
  if (!w) return;
  Color c = state == State::Hover ? hover : state == State::Pressed ? pressed : state == State::Disabled ? disabledColor : defaultColor;
  w->set_color(c);
}

void UIButton::OnHover(bool isOver) {
  if (isEnabled()) SetState(isOver ? State::Hover : State::Normal);
}

void UIButton::OnPress(bool isPressed) {
  if (isEnabled()) SetState(isPressed ? State::Pressed : State::Normal);
}

void UIButton::OnClick() {
  if (!isEnabled()) return;
  // Saved and restored so that a click raised inside a callback leaves the outer button current
  // again.
  UIButton* previous = current;
  current = this;
  EventDelegate::Execute(onClick);
  current = previous;
}

void UIToggle::Start() {
  if (!started_) {
    started_ = true;
    Set(startsActive || value_, false);
  }
}

void UIToggle::set_value(bool v) {
  Set(v, true);
}

void UIToggle::Set(bool state, bool notify) {
  if (state == value_ && started_) return;
  // The one toggle on in a group stays on unless the group may have none.
  if (!state && !optionCanBeNone && group != 0 && value_ && started_) return;
  Apply(state, notify);
}

void UIToggle::Apply(bool state, bool notify) {
  value_ = state;
  // The others are switched off through Apply because Set refuses to turn off the active toggle of
  // a group that must keep one. value_ is already stored, so their onChange callbacks see this
  // toggle on.
  if (state && group != 0) {
    if (World* world = World::Current())
      for (UIToggle* other : world->FindObjectsOfType<UIToggle>(true))
        if (other != this && other->group == group && other->value_) other->Apply(false, notify);
  }
  if (UIWidget* w = activeSprite.get()) w->set_alpha(state ? 1.0f : 0.0f);
  if (!notify) return;
  UIToggle* previous = current;
  current = this;
  EventDelegate::Execute(onChange);
  current = previous;
}

UIToggle* UIToggle::GetActiveToggle(int group) {
  World* world = World::Current();
  if (!world) return nullptr;
  for (UIToggle* t : world->FindObjectsOfType<UIToggle>())
    if (t->group == group && t->value_) return t;
  return nullptr;
}

void UIToggle::OnClick() {
  if (!enabled()) return;
  if (group != 0 && value_ && !optionCanBeNone) return;
  Set(!value_, true);
}

}  // namespace engine::ui
