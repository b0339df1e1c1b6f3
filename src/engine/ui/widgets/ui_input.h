// UIInput: a text field shown by a label. Selecting it (through the UI camera's selected object)
// opens it for typing only when velmoraTempSelect is set, which the opening clears; so a plain tap
// selects the field without opening it, and the scripts open it with velmoraSelected = true (which
// also makes it the selected object; false deselects it when it is the selected one). While open,
// text events append (up to characterLimit, 0 for none) and run onChange; backspace removes the last
// character; return submits (onSubmit with UIInput::current). Deselection closes it.
// bgSprite shows selectSprName while selected and unselectSprName after the clean-up that follows
// deselection (each only when not empty).
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/input/event_delegate.h"
#include "engine/ui/input/ui_event_handler.h"

namespace engine::ui {

class UILabel;
class UISprite;

class UIInput final : public Component, public UIEventHandler {
 public:
  ENGINE_OBJECT_TYPE("UIInput")

  Handle<UILabel> label;
  std::string defaultText;
  int characterLimit = 0;
  EventDelegate::List onSubmit, onChange;
  static inline UIInput* current = nullptr;

  Handle<UISprite> bgSprite;
  std::string selectSprName, unselectSprName;
  bool velmoraTempSelect = false;
  bool velmoraSelected() const { return velmoraTempSelect; }
  void set_velmoraSelected(bool selected);

  const std::string& value() const { return value_; }
  void set_value(const std::string& v);
  bool isSelected() const;
  bool isOpen() const { return open_; }
  void Submit();

  void OnSelect(bool selected) override;
  void OnKey(int key) override;
  void OnText(const std::string& text) override;

 protected:
  void Start() override { UpdateLabel(); }

 private:
  void UpdateLabel();
  void Cleanup();
  std::string value_;
  bool open_ = false;
};

}  // namespace engine::ui
