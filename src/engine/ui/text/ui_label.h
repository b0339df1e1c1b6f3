// UILabel: a widget that prints text with a dynamic (TrueType) or a bitmap font.
//
// Layout: the text (UTF-8; "\n" breaks lines) is laid out from the top-left of the drawing area in
// lines of fontSize + spacingY pixels, wrapped at the widget's width unless the overflow is
// ResizeFreely (which then sizes the widget to the text; ResizeHeight sizes the height only;
// ShrinkContent prints at the largest size, down from fontSize, at which the wrapped text fits the
// height; ClampContent, and ShrinkContent at size 1, drop the lines that do not fit). Each line is aligned left, centre
// or right (Automatic follows the pivot). One quad per printed glyph, coloured with the drawing
// colour (with applyGradient, the top vertices times gradientTop and the bottom ones times
// gradientBottom).
//
// Effects draw copies of the glyph quads under the text, shifted by offsets and coloured with
// effectColor (its alpha times the final alpha) unless said otherwise:
//   Shadow (1): (dx, -dy); Outline (2): (dx, -dy), (-dx, dy), (dx, dy), (-dx, -dy); Outline8 (3): those
//   and (-dx, 0), (dx, 0), (0, dy), (0, -dy) — (dx, dy) = effectDistance.
//   Outline1121..Outline4474 (4..9) and Custom (10): the digits (a, b, c, d) of the style (Custom: the
//   integer parts of mCustomEffectDistance; nothing when that vector is zero) give (0, a), (-b, 0),
//   (0, -c), (d, 0), then m + 1 points (m = largest - smallest digit) between each neighbouring pair
//   ((0, a)-(-b, 0), (0, -c)-(-b, 0), (0, -c)-(d, 0), (0, a)-(d, 0)) at i / (m + 2), i = 1..m+1, by
//   spherical interpolation (angle and length; with a zero vector the length is interpolated
//   along the other's direction).
//   OutlineAndShadow (11): (cx, -cy), (-cx, cy), (cx, cy), (-cx, -cy) with mCustomOutLine in
//   outLineColor, then (sx, -sy) with mCustomShadow in shadowColor.
// quadsPerCharacter: 2 for Shadow, 5 for Outline, 9 for Outline8, 1 for the others.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/core/ui_widget.h"
#include "engine/ui/text/ui_font.h"

namespace engine::ui {

class UILabel : public UIWidget {
 public:
  ENGINE_OBJECT_TYPE("UILabel")

  enum class Effect {
    None = 0, Shadow = 1, Outline = 2, Outline8 = 3, Outline1121 = 4, Outline1122 = 5, Outline1132 = 6,
    Outline2242 = 7, Outline3353 = 8, Outline4474 = 9, Custom = 10, OutlineAndShadow = 11
  };
  enum class Overflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
  enum class Alignment { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };

  const std::string& text() const { return text_; }
  void set_text(const std::string& text);
  int fontSize() const { return font_size_; }
  void set_fontSize(int size);
  std::shared_ptr<DynamicFont> trueTypeFont() const { return dynamic_font_; }
  void set_trueTypeFont(std::shared_ptr<DynamicFont> font);
  std::shared_ptr<UIFont> bitmapFont() const { return bitmap_font_; }
  void set_bitmapFont(std::shared_ptr<UIFont> font);

  Overflow overflowMethod() const { return overflow_; }
  void set_overflowMethod(Overflow o);
  Alignment alignment() const { return alignment_; }
  void set_alignment(Alignment a);
  int spacingX() const { return spacing_x_; }
  void set_spacingX(int s);
  int spacingY() const { return spacing_y_; }
  void set_spacingY(int s);
  int maxLineCount = 0;

  Effect effectStyle() const { return effect_; }
  void set_effectStyle(Effect e);
  Color effectColor() const { return effect_color_; }
  void set_effectColor(const Color& c);
  Vector2 effectDistance() const { return effect_distance_; }
  void set_effectDistance(Vector2 d);
  bool applyGradient() const { return apply_gradient_; }
  void set_applyGradient(bool on);
  Color gradientTop() const { return gradient_top_; }
  void set_gradientTop(const Color& c);
  Color gradientBottom() const { return gradient_bottom_; }
  void set_gradientBottom(const Color& c);

  // The host's added effect fields.
  Color outLineColor() const { return mOutLineColor; }
  void set_outLineColor(const Color& c);
  Color shadowColor() const { return mShadowColor; }
  void set_shadowColor(const Color& c);
  Vector2 outLineDistance() const { return mCustomOutLine; }
  void set_outLineDistance(Vector2 d);
  Vector2 shadowDistance() const { return mCustomShadow; }
  void set_shadowDistance(Vector2 d);
  Color mOutLineColor = Color::black;
  Color mShadowColor = Color::black;
  Vector2 mCustomOutLine{1, 1};
  Vector2 mCustomShadow{1, 1};
  Vector4 mCustomEffectDistance = Vector4::zero;

  int quadsPerCharacter() const;
  // The effect offsets of the current style, in drawing order, with their colours.
  struct EffectCopy {
    Vector2 offset;
    Color color;
  };
  std::vector<EffectCopy> EffectCopies() const;
  // The printed size of the text, in pixels.
  Vector2 printedSize();

  std::shared_ptr<Material> material() const override;
  std::shared_ptr<Object> mainTexture() const override;
  void OnFill(UIGeometry& geometry) override;

 protected:
  // Fields come in any order from a template: the size follows the text once they are all set.
  void Awake() override { printedSize(); }

 private:
  UIFontSource* font() const;
  void LayOut(UIGeometry* out, Vector2* size);
  void LayOutAt(int font_size, UIGeometry* out, Vector2* size, bool clamp);
  int printedFontSize();

  std::string text_;
  int font_size_ = 16;
  std::shared_ptr<DynamicFont> dynamic_font_;
  std::shared_ptr<UIFont> bitmap_font_;
  Overflow overflow_ = Overflow::ShrinkContent;
  Alignment alignment_ = Alignment::Automatic;
  int spacing_x_ = 0, spacing_y_ = 0;
  Effect effect_ = Effect::None;
  Color effect_color_ = Color::black;
  Vector2 effect_distance_{1, 1};
  bool apply_gradient_ = false;
  Color gradient_top_ = Color::white;
  Color gradient_bottom_{0.7f, 0.7f, 0.7f, 1};
  bool laying_out_ = false;
};

// The outline offsets of the digit styles (a, b, c, d), in drawing order.
std::vector<Vector2> DigitOutlineOffsets(int a, int b, int c, int d);
// Spherical interpolation of two 2D vectors: angle and length; t clamped to 0..1.
Vector2 SlerpVector(Vector2 from, Vector2 to, float t);

}  // namespace engine::ui
