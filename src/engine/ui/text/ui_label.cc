/*
 * Turns a label's text into glyph quads and keeps the widget's size in step with it. Setters that
 * can alter the extent of the text mark the widget changed and measure again, while the purely
 * visual ones only mark it. Measuring and filling share one layout routine, which either reports a
 * size or appends quads, so both break lines by the same rules. The font size is settled before
 * that routine runs for real, which may take several trial layouts. Effect copies are worked out
 * separately and put in front of the text's own quads.
 */
#include "engine/ui/text/ui_label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"

namespace engine::ui {
namespace {

constexpr float kEps = 1e-5f;

Color Times(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Angle and length are interpolated apart, so a point between two equal radii stays on the arc.
// From (0, 1) to (-1, 0) at t = 0.5 the angle is 90 degrees and the result about (-0.707, 0.707),
// still of length 1.
Vector2 SlerpVector(Vector2 from, Vector2 to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float la = from.magnitude(), lb = to.magnitude();
  float length = la + (lb - la) * t;
  if (la < kEps && lb < kEps) return Vector2::zero;
  // A zero vector has no direction to turn from, so the other one's is used; length is then about
  // lb * t, giving to * t.
  if (la < kEps) return to * (length / lb);
  if (lb < kEps) return from * (length / la);
  Vector2 na = from / la, nb = to / lb;
  // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN.
  float dot = std::clamp(Vector2::Dot(na, nb), -1.0f, 1.0f);
  float theta = std::acos(dot);
  Vector2 dir;
  // Near 0 and near pi the sine is almost zero, and the general formula below would divide by it.
  if (theta < 1e-4f) {
    dir = na;
  } else if (std::fabs(theta - 3.14159265f) < 1e-4f) {
    // Opposite directions: turn through the perpendicular.
    Vector2 perp{-na.y, na.x};
    float a = theta * t;
    dir = na * std::cos(a) + perp * std::sin(a);
  } else {
    float s = std::sin(theta);
    dir = na * (std::sin((1 - t) * theta) / s) + nb * (std::sin(t * theta) / s);
  }
  return dir * length;
}

// The wider the spread of the digits, the more points fill each quarter. For (1, 1, 2, 1) m is 1,
// so each pair adds points at 1/3 and 2/3, 4 + 4 * 2 = 12 offsets in all; with four equal digits
// each pair adds just its midpoint, 8 in all.
std::vector<Vector2> DigitOutlineOffsets(int a, int b, int c, int d) {
  Vector2 p0{0, static_cast<float>(a)}, p1{static_cast<float>(-b), 0}, p2{0, static_cast<float>(-c)},
      p3{static_cast<float>(d), 0};
  std::vector<Vector2> out = {p0, p1, p2, p3};
  int m = std::max({a, b, c, d}) - std::min({a, b, c, d});
  const std::pair<Vector2, Vector2> pairs[] = {{p0, p1}, {p2, p1}, {p2, p3}, {p0, p3}};
  for (auto& [from, to] : pairs)
    for (int i = 1; i <= m + 1; ++i) out.push_back(SlerpVector(from, to, static_cast<float>(i) / static_cast<float>(m + 2)));
  return out;
}

void UILabel::set_text(const std::string& text) {
  if (text == text_) return;
  text_ = text;
  MarkAsChanged();
  // Called for its side effect: in the resizing overflow modes it sets the widget's dimensions.
  // The returned size is not needed.
  printedSize();
}
void UILabel::set_fontSize(int size) {
  // Clamped before the comparison, so asking for 300 when the size is already 256 changes nothing.
  size = std::clamp(size, 0, 256);
  if (size != font_size_) font_size_ = size, MarkAsChanged(), printedSize();
}
void UILabel::set_trueTypeFont(std::shared_ptr<DynamicFont> font) {
  dynamic_font_ = std::move(font);
  MarkAsChanged();
  printedSize();
}
void UILabel::set_bitmapFont(std::shared_ptr<UIFont> font) {
  bitmap_font_ = std::move(font);
  MarkAsChanged();
  printedSize();
}
void UILabel::set_overflowMethod(Overflow o) {
  if (o != overflow_) overflow_ = o, MarkAsChanged(), printedSize();
}
void UILabel::set_alignment(Alignment a) {
  // Alignment moves lines inside the widget without altering their extent, so no new measurement
  // is needed.
  if (a != alignment_) alignment_ = a, MarkAsChanged();
}
void UILabel::set_spacingX(int s) {
  if (s != spacing_x_) spacing_x_ = s, MarkAsChanged(), printedSize();
}
void UILabel::set_spacingY(int s) {
  if (s != spacing_y_) spacing_y_ = s, MarkAsChanged(), printedSize();
}
void UILabel::set_effectStyle(Effect e) {
  if (e != effect_) effect_ = e, MarkAsChanged();
}
void UILabel::set_effectColor(const Color& c) {
  if (!(c == effect_color_)) effect_color_ = c, MarkAsChanged();
}
void UILabel::set_effectDistance(Vector2 d) {
  if (!(d == effect_distance_)) effect_distance_ = d, MarkAsChanged();
}
void UILabel::set_applyGradient(bool on) {
  if (on != apply_gradient_) apply_gradient_ = on, MarkAsChanged();
}
void UILabel::set_gradientTop(const Color& c) {
  if (!(c == gradient_top_)) gradient_top_ = c, MarkAsChanged();
}
void UILabel::set_gradientBottom(const Color& c) {
  if (!(c == gradient_bottom_)) gradient_bottom_ = c, MarkAsChanged();
}
void UILabel::set_outLineColor(const Color& c) {
  if (!(c == mOutLineColor)) mOutLineColor = c, MarkAsChanged();
}
void UILabel::set_shadowColor(const Color& c) {
  if (!(c == mShadowColor)) mShadowColor = c, MarkAsChanged();
}
void UILabel::set_outLineDistance(Vector2 d) {
  if (!(d == mCustomOutLine)) mCustomOutLine = d, MarkAsChanged();
}
void UILabel::set_shadowDistance(Vector2 d) {
  if (!(d == mCustomShadow)) mCustomShadow = d, MarkAsChanged();
}

int UILabel::quadsPerCharacter() const {
  switch (effect_) {
    case Effect::Shadow: return 2;
    case Effect::Outline: return 5;
    case Effect::Outline8: return 9;
    default: return 1;
  }
}

// Offsets use y upward, hence the minus sign that puts a shadow below the text for a positive
// distance. The final alpha is multiplied in here because the copies do not take the drawing
// colour.
std::vector<UILabel::EffectCopy> UILabel::EffectCopies() const {
  std::vector<EffectCopy> out;
  float fa = finalAlpha();
  Color ec = effect_color_;
  ec.a *= fa;
  float dx = effect_distance_.x, dy = effect_distance_.y;
  auto add = [&](std::vector<Vector2> offsets, Color c) {
    for (auto& o : offsets) out.push_back({o, c});
  };
  switch (effect_) {
    case Effect::None: break;
    case Effect::Shadow: add({{dx, -dy}}, ec); break;
    case Effect::Outline: add({{dx, -dy}, {-dx, dy}, {dx, dy}, {-dx, -dy}}, ec); break;
    case Effect::Outline8:
      add({{dx, -dy}, {-dx, dy}, {dx, dy}, {-dx, -dy}, {-dx, 0}, {dx, 0}, {0, dy}, {0, -dy}}, ec);
      break;
    case Effect::Outline1121: add(DigitOutlineOffsets(1, 1, 2, 1), ec); break;
    case Effect::Outline1122: add(DigitOutlineOffsets(1, 1, 2, 2), ec); break;
    case Effect::Outline1132: add(DigitOutlineOffsets(1, 1, 3, 2), ec); break;
    case Effect::Outline2242: add(DigitOutlineOffsets(2, 2, 4, 2), ec); break;
    case Effect::Outline3353: add(DigitOutlineOffsets(3, 3, 5, 3), ec); break;
    case Effect::Outline4474: add(DigitOutlineOffsets(4, 4, 7, 4), ec); break;
    case Effect::Custom: {
      const Vector4& v = mCustomEffectDistance;
      if (v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0) break;
      // The casts drop fractions, so 2.9 counts as 2.
      add(DigitOutlineOffsets(static_cast<int>(v.x), static_cast<int>(v.y), static_cast<int>(v.z), static_cast<int>(v.w)), ec);
      break;
    }
    case Effect::OutlineAndShadow: {
      // This style has two colours of its own and ignores effectColor; each needs the final alpha
      // applied separately.
      Color oc = mOutLineColor, sc = mShadowColor;
      oc.a *= fa;
      sc.a *= fa;
      float cx = mCustomOutLine.x, cy = mCustomOutLine.y;
      add({{cx, -cy}, {-cx, cy}, {cx, cy}, {-cx, -cy}}, oc);
      add({{mCustomShadow.x, -mCustomShadow.y}}, sc);
      break;
    }
  }
  return out;
}

// The bitmap font wins when both are set; null when neither is.
UIFontSource* UILabel::font() const {
  if (bitmap_font_) return bitmap_font_.get();
  return dynamic_font_.get();
}

std::shared_ptr<Material> UILabel::material() const {
  // A material set on the widget itself takes precedence over the font's.
  if (auto own = UIWidget::material()) return own;
  UIFontSource* f = font();
  return f ? f->fontMaterial() : nullptr;
}

std::shared_ptr<Object> UILabel::mainTexture() const {
  auto m = material();
  return m ? m->mainTexture() : nullptr;
}

Vector2 UILabel::printedSize() {
  Vector2 size;
  LayOut(nullptr, &size);
  // SetDimensions below may lead back here; the flag makes such a nested call only measure, which
  // stops the recursion.
  if (laying_out_) return size;
  laying_out_ = true;
  if (overflow_ == Overflow::ResizeFreely) {
    // Rounded up so that the text is not cut: a width of 40.2 gives 41.
    SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
  } else if (overflow_ == Overflow::ResizeHeight) {
    // The width stays as it is, because the lines were wrapped at it.
    SetDimensions(width(), static_cast<int>(std::ceil(size.y)));
  }
  laying_out_ = false;
  return size;
}

void UILabel::OnFill(UIGeometry& geometry) {
  LayOut(&geometry, nullptr);
}

int UILabel::printedFontSize() {
  if (overflow_ != Overflow::ShrinkContent || font_size_ <= 1) return font_size_;
  // The largest size at which the wrapped text fits the widget's height.
  for (int s = font_size_; s > 1; --s) {
    Vector2 printed;
    // Measured with clamp off. With it on, lines that do not fit would be dropped before
    // measuring, and too large a size could pass. Two lines at size 20 need 40 and fail in a
    // height of 30; at 15 they need 30 and fit, if the spacing is 0 and the wrapping unchanged.
    LayOutAt(s, nullptr, &printed, false);
    if (printed.y <= static_cast<float>(height()) + 0.01f) return s;
  }
  return 1;
}

void UILabel::LayOut(UIGeometry* out, Vector2* size) {
  LayOutAt(printedFontSize(), out, size, true);
}

// Works in three steps: break the text into lines, decide how many to keep, then report the size
// or emit quads. Either output may be null. Without a font or text the size is zero and no quads
// are added, effects included.
void UILabel::LayOutAt(int font_size, UIGeometry* out, Vector2* size, bool clamp) {
  UIFontSource* f = font();
  if (size) *size = Vector2::zero;
  if (!f || text_.empty()) return;
  std::u32string text = DecodeUtf8(text_);
  const float line_height = static_cast<float>(font_size + spacing_y_);
  const bool wrap = overflow_ != Overflow::ResizeFreely;
  const float max_width = static_cast<float>(width());
  struct Placed {
    GlyphInfo g;
    float x;
  };
  // Starts with one open line; lines and widths must grow together, since they share an index.
  std::vector<std::vector<Placed>> lines(1);
  std::vector<float> widths(1, 0);
  float pen = 0;
  for (char32_t ch : text) {
    if (ch == U'\n') {
      lines.emplace_back();
      widths.push_back(0);
      pen = 0;
      continue;
    }
    GlyphInfo g = f->Glyph(ch, font_size);
    float advance = g.advance + static_cast<float>(spacing_x_);
    // Breaks fall between any two characters, not at words. With a width of 50 and advances of 20,
    // the third glyph would end at 60 and moves down. The pen > 0 test keeps a glyph wider than
    // the widget on its line instead of leaving an empty one before it.
    if (wrap && pen > 0 && pen + advance > max_width + 0.01f) {
      lines.emplace_back();
      widths.push_back(0);
      pen = 0;
    }
    // Glyphs without a visible area get no quad but still advance the pen.
    if (g.valid && g.x1 > g.x0) lines.back().push_back({g, pen});
    pen += advance;
    // The spacing after the last glyph is not part of the line's width, or centred and
    // right-aligned lines would sit off.
    widths.back() = pen - static_cast<float>(spacing_x_);
  }
  size_t keep = lines.size();
  // Zero or less means no limit.
  if (maxLineCount > 0) keep = std::min(keep, static_cast<size_t>(maxLineCount));
  if (clamp && (overflow_ == Overflow::ClampContent || overflow_ == Overflow::ShrinkContent) && line_height > 0) {
    // The last line needs no spacing below it, so one spacing is added to the height before
    // dividing. Height 45, size 20 and spacing 5 give 50 / 25 = 2 lines, where 45 / 25 would give
    // 1. At least one line is kept however low the widget is.
    size_t fit = static_cast<size_t>(std::max(1.0f, std::floor((static_cast<float>(height()) + spacing_y_) / line_height)));
    keep = std::min(keep, fit);
  }
  if (size) {
    float w = 0;
    for (size_t i = 0; i < keep; ++i) w = std::max(w, widths[i]);
    *size = {w, static_cast<float>(keep) * line_height - static_cast<float>(spacing_y_)};
  }
  if (!out) return;
  Vector4 dims = drawingDimensions();
  Alignment align = alignment_;
  if (align == Alignment::Automatic) {
    // Pivot values run in rows of three, left to right: 4 % 3 = 1 is the centre column.
    int column = static_cast<int>(pivot()) % 3;
    align = column == 0 ? Alignment::Left : column == 1 ? Alignment::Center : Alignment::Right;
  }
  Color base = drawingColor();
  UIGeometry text_quads;
  for (size_t li = 0; li < keep; ++li) {
    float line_w = widths[li];
    // Left is the default, and Justified ends up here too.
    float x0 = dims.x;
    if (align == Alignment::Center) x0 = dims.x + (dims.z - dims.x - line_w) * 0.5f;
    if (align == Alignment::Right) x0 = dims.z - line_w;
    // Starts each line on a whole coordinate: a 33 wide line centred in -50..50 would start at
    // -16.5 and is moved to -17.
    x0 = std::round(x0);
    float top = dims.w - static_cast<float>(li) * line_height;
    for (const Placed& p : lines[li]) {
      float gx0 = x0 + p.x + p.g.x0, gx1 = x0 + p.x + p.g.x1;
      float gy0 = top + p.g.y0, gy1 = top + p.g.y1;
      text_quads.AddQuad(gx0, gy0, gx1, gy1, p.g.uv.xMin(), p.g.uv.yMin(), p.g.uv.xMax(), p.g.uv.yMax(), base);
      if (apply_gradient_) {
        // Recolours the four vertices just added. The order bottom, top, top, bottom has to match
        // the one in which AddQuad appends them.
        size_t n = text_quads.cols.size();
        Color bottom = Times(base, gradient_bottom_), topc = Times(base, gradient_top_);
        text_quads.cols[n - 4] = bottom;
        text_quads.cols[n - 3] = topc;
        text_quads.cols[n - 2] = topc;
        text_quads.cols[n - 1] = bottom;
      }
    }
  }
  // Copies come first so that the text is drawn over them. Each repeats the whole text in one flat
  // colour, without the gradient.
  for (const EffectCopy& e : EffectCopies()) {
    for (size_t i = 0; i < text_quads.verts.size(); ++i) {
      Vector3 v = text_quads.verts[i];
      out->verts.push_back({v.x + e.offset.x, v.y + e.offset.y, v.z});
      out->uvs.push_back(text_quads.uvs[i]);
      out->cols.push_back(e.color);
    }
  }
  out->verts.insert(out->verts.end(), text_quads.verts.begin(), text_quads.verts.end());
  out->uvs.insert(out->uvs.end(), text_quads.uvs.begin(), text_quads.uvs.end());
  out->cols.insert(out->cols.end(), text_quads.cols.begin(), text_quads.cols.end());
}

}  // namespace engine::ui
