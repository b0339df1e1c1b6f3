// UIButton: a clickable object. Its tween target's widget takes defaultColor, hover, pressed or
// disabledColor as the state changes (at once; no colour animation headless). A click while enabled
// sets UIButton::current and runs onClick.
//
// UIToggle: a check box or, with a group number other than 0, one of a radio group (turning one on
// turns the others of the group off; a click on the one that is on keeps it on unless
// optionCanBeNone). activeSprite shows (alpha 1) while the value is true. onChange runs with
// UIToggle::current set.
#pragma once

#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/ui/input/event_delegate.h"
#include "engine/ui/input/ui_event_handler.h"

namespace engine::ui {

class UIWidget;

class UIButton : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIButton")

  enum class State { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

  Handle<GameObject> tweenTarget;
  Color defaultColor = Color::white;
  Color hover{225 / 255.0f, 200 / 255.0f, 150 / 255.0f, 1};
  Color pressed{183 / 255.0f, 163 / 255.0f, 123 / 255.0f, 1};
  Color disabledColor = Color::grey;
  EventDelegate::List onClick;
  static inline UIButton* current = nullptr;

  bool isEnabled() const;
  void set_isEnabled(bool enabled);
  State state() const { return state_; }
  void SetState(State state);

  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;
  void OnClick() override;

 protected:
  void Awake() override;

 private:
  UIWidget* TargetWidget() const;
  State state_ = State::Normal;
  bool color_taken_ = false;
};

class UIToggle final : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIToggle")

  int group = 0;
  Handle<UIWidget> activeSprite;
  bool startsActive = false;
  bool optionCanBeNone = false;
  EventDelegate::List onChange;
  static inline UIToggle* current = nullptr;

  bool value() const { return value_; }
  void set_value(bool v);
  void Set(bool state, bool notify = true);
  static UIToggle* GetActiveToggle(int group);

  void OnClick() override;

 protected:
  void Start() override;

 private:
  void Apply(bool state, bool notify);
  bool value_ = false;
  bool started_ = false;
};

}  // namespace engine::ui
