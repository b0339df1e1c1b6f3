/*
 * Keeps a text value, its label and its background sprite in step with selection and typing. Key
 * and text events count only while the field is open, and both edit through set_value, which
 * applies the limit, refreshes the label and runs onChange.
 */
#include "engine/ui/widgets/ui_input.h"

#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/text/ui_font.h"
#include "engine/ui/text/ui_label.h"

namespace engine::ui {

void UIInput::set_velmoraSelected(bool selected) {
  // Set before the selection changes because OnSelect reads it to decide whether to open.
  velmoraTempSelect = selected;
  if (selected) {
    if (UICamera::selectedObject() == gameObject()) {
      // The object is already selected, so OnSelect is called directly to open the field.
      OnSelect(true);
    } else {
      UICamera::set_selectedObject(gameObject());
    }
  } else if (UICamera::selectedObject() == gameObject()) {
    UICamera::set_selectedObject(nullptr);
  }
}

bool UIInput::isSelected() const {
  return UICamera::selectedObject() == gameObject();
}

void UIInput::set_value(const std::string& v) {
  std::string text = v;
  if (characterLimit > 0) {
    std::u32string cps = DecodeUtf8(text);
    if (static_cast<int>(cps.size()) > characterLimit) {
      // Keep the first characterLimit code points.
      size_t bytes = 0, count = 0;
      while (bytes < text.size() && count < static_cast<size_t>(characterLimit)) {
        unsigned char c = static_cast<unsigned char>(text[bytes]);
        // The lead byte gives the sequence length: 0xC3 >> 5 is 6, so two bytes.
        bytes += c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        ++count;
      }
      text = text.substr(0, bytes);
    }
  }
  // Compared after the cut, so typing into a full field runs no onChange.
  if (text == value_) return;
  value_ = text;
  UpdateLabel();
  UIInput* previous = current;
  current = this;
  EventDelegate::Execute(onChange);
  current = previous;
}

void UIInput::UpdateLabel() {
  if (UILabel* l = label.get()) l->set_text(value_.empty() && !open_ ? defaultText : value_);
}

void UIInput::Submit() {
  UIInput* previous = current;
  current = this;
  EventDelegate::Execute(onSubmit);
  current = previous;
}

void UIInput::OnSelect(bool selected) {
  if (selected) {
    if (velmoraTempSelect) {
      open_ = true;
      velmoraTempSelect = false;
      UpdateLabel();
    }
    if (UISprite* bg = bgSprite.get(); bg && !selectSprName.empty()) bg->set_spriteName(selectSprName);
  } else {
    // Closed before Cleanup, so an empty field shows defaultText again.
    open_ = false;
    Cleanup();
  }
}

void UIInput::Cleanup() {
  UpdateLabel();
  if (UISprite* bg = bgSprite.get(); bg && !unselectSprName.empty()) bg->set_spriteName(unselectSprName);
}

void UIInput::OnKey(int key) {
  if (!open_) return;
  if (key == 8 && !value_.empty()) {
    // Steps back over continuation bytes to remove a whole code point: for "aé" (61 C3 A9), end
    // goes from 2 to 1, leaving "a".
    size_t end = value_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(value_[end]) >> 6) == 2) --end;
    set_value(value_.substr(0, end));
  } else if (key == 13 || key == 271) {
    Submit();
  }
}

void UIInput::OnText(const std::string& text) {
  if (open_) set_value(value_ + text);
}

}  // namespace engine::ui
