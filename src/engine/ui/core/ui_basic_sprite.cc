/*
 * Turns a widget's drawing rectangle and its texture windows into vertices, with one fill method
 * per drawing type, picked in OnFill. The setters call MarkAsChanged only when a value really
 * changes. The fill methods read sizes, borders and windows through virtual calls at fill time and
 * append to the geometry without clearing it. Rectangles travel as a Vector4: x and y are the left
 * and bottom sides, z and w the right and top.
 */
#include "engine/ui/core/ui_basic_sprite.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void UIBasicSprite::set_type(Type type) {
  if (type != type_) type_ = type, MarkAsChanged();
}
void UIBasicSprite::set_fillDirection(FillDirection d) {
  if (d != fill_direction_) fill_direction_ = d, MarkAsChanged();
}
void UIBasicSprite::set_fillAmount(float amount) {
  // Clamped before the comparison, so setting 1.5 on a full sprite counts as no change.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount != fill_amount_) fill_amount_ = amount, MarkAsChanged();
}
void UIBasicSprite::set_invert(bool invert) {
  if (invert != invert_) invert_ = invert, MarkAsChanged();
}
void UIBasicSprite::set_flip(Flip flip) {
  if (flip != flip_) flip_ = flip, MarkAsChanged();
}

void UIBasicSprite::set_modifyClipReduceSize(Vector2 v) {
  // The limit is on the squared length, so moves shorter than 0.00001 are dropped. The stored
  // value stays as it was, and a slow drift still registers once it adds up past the limit.
  if ((v - modify_clip_reduce_size_).sqrMagnitude() < 1e-10f) return;
  modify_clip_reduce_size_ = v;
  MarkAsChanged();
}

void UIBasicSprite::set_modifyClipOffset(Vector2 v) {
  if ((v - modify_clip_offset_).sqrMagnitude() < 1e-10f) return;
  modify_clip_offset_ = v;
  MarkAsChanged();
}

// A flip is expressed by passing the larger edge as the minimum, so it needs Rect to keep the
// edges in the order given. Code that uses the result must interpolate from min to max and not
// assume a positive size.
Rect UIBasicSprite::Flipped(Rect uv) const {
  float u0 = uv.xMin(), u1 = uv.xMax(), v0 = uv.yMin(), v1 = uv.yMax();
  if (flip_ == Flip::Horizontally || flip_ == Flip::Both) std::swap(u0, u1);
  if (flip_ == Flip::Vertically || flip_ == Flip::Both) std::swap(v0, v1);
  return Rect::MinMaxRect(u0, v0, u1, v1);
}

void UIBasicSprite::OnFill(UIGeometry& g) {
  Vector4 v = drawingDimensions();
  Color c = drawingColor();
  switch (type_) {
    // Only this case gets its window already flipped; the other fill methods apply the flip
    // themselves.
    case Type::Simple: FillSimple(g, v, Flipped(outerUV()), c); break;
    case Type::Sliced:
    case Type::Advanced: FillSliced(g, v, c); break;
    case Type::Tiled: FillTiled(g, v, c); break;
    case Type::Filled: FillFilled(g, v, c); break;
    case Type::ModifyClip: FillModifyClip(g, v, c); break;
  }
}

void UIBasicSprite::FillSimple(UIGeometry& g, const Vector4& v, Rect uv, const Color& c) const {
  g.AddQuad(v.x, v.y, v.z, v.w, uv.xMin(), uv.yMin(), uv.xMax(), uv.yMax(), c);
}

void UIBasicSprite::FillSliced(UIGeometry& g, const Vector4& v, const Color& c) const {
  Vector4 b = border();
  float ps = pixelSize();
  Rect outer = Flipped(outerUV()), inner = Flipped(innerUV());
  // Only the middle column and row stretch. With x from 0 to 100, side borders of 8 and a pixel
  // size of 1, the cuts fall at 0, 8, 92 and 100.
  float xs[4] = {v.x, v.x + b.x * ps, v.z - b.z * ps, v.z};
  float ys[4] = {v.y, v.y + b.y * ps, v.w - b.w * ps, v.w};
  float us[4] = {outer.xMin(), inner.xMin(), inner.xMax(), outer.xMax()};
  float vs[4] = {outer.yMin(), inner.yMin(), inner.yMax(), outer.yMax()};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // A zero border gives an empty column or row, which is skipped; with no borders at all, only
      // the centre quad is left.
      if (xs[x] == xs[x + 1] || ys[y] == ys[y + 1]) continue;
      g.AddQuad(xs[x], ys[y], xs[x + 1], ys[y + 1], us[x], vs[y], us[x + 1], vs[y + 1], c);
    }
  }
}

void UIBasicSprite::FillTiled(UIGeometry& g, const Vector4& v, const Color& c) const {
  Vector2 px = innerPixels();
  float tw = px.x * pixelSize(), th = px.y * pixelSize();
  // Besides dropping tiny tiles, this keeps the loops finite, since a step of zero would never
  // reach the far edge.
  if (tw < 2 || th < 2) return;
  Rect uv = Flipped(innerUV());
  for (float y = v.y; y < v.w; y += th) {
    float y2 = std::min(y + th, v.w);
    // The last row shows only the covered part of the window instead of squeezing it all in. With
    // tiles of 40 over a height of 100 the rows start at 0, 40 and 80, and the last one uses a
    // fraction of 0.5. Columns work the same way.
    float v1 = uv.yMin() + (uv.yMax() - uv.yMin()) * std::clamp((y2 - y) / th, 0.0f, 1.0f);
    for (float x = v.x; x < v.z; x += tw) {
      float x2 = std::min(x + tw, v.z);
      float u1 = uv.xMin() + (uv.xMax() - uv.xMin()) * std::clamp((x2 - x) / tw, 0.0f, 1.0f);
      g.AddQuad(x, y, x2, y2, uv.xMin(), uv.yMin(), u1, v1, c);
    }
  }
}

namespace {

// A corner-anchored sweep over the unit square: the part at angles from 0 (along +x) up to
// `amount` x 90 degrees around (0, 0), as a quad (a triangle repeats its last point). Points are
// unit-square fractions; `map` turns them into a vertex and a texture coordinate.
template <class Map>
void SweepQuarter(UIGeometry& g, float amount, const Color& c, Map map) {
  // An empty or nearly empty quarter adds no vertices, so callers can pass 0 for quarters the
  // sweep has not reached.
  if (amount <= 0.001f) return;
  float angle = std::clamp(amount, 0.0f, 1.0f) * 1.5707964f;
  Vector2 p[4];
  p[0] = {0, 0};
  p[1] = {1, 0};
  // Up to 45 degrees the sweep's edge leaves the square through the side x = 1, at height
  // tan(angle): an amount of 1/3 is 30 degrees and ends at (1, 0.577). The last point is repeated
  // because the geometry counts four vertices per quad.
  if (angle <= 0.7853982f) {
    p[2] = {1, std::tan(angle)};
    p[3] = p[2];
  } else {
    // Past 45 degrees the corner (1, 1) is covered and the edge leaves through the top, at x = 1 /
    // tan(angle): an amount of 2/3 is 60 degrees and ends at (0.577, 1). At a full amount x is
    // about 0, which gives the whole square.
    p[2] = {1, 1};
    p[3] = {std::min(1.0f, 1.0f / std::tan(angle)), 1};
  }
  for (int i = 0; i < 4; ++i) {
    auto [vert, uv] = map(p[i]);
    g.verts.push_back(vert);
    g.uvs.push_back(uv);
    g.cols.push_back(c);
  }
}

}  // namespace

void UIBasicSprite::FillRadial(UIGeometry& g, const Vector4& v, const Color& c) const {
  Rect uv = Flipped(outerUV());
  float x0 = v.x, y0 = v.y, x1 = v.z, y1 = v.w;
  float u0 = uv.xMin(), v0 = uv.yMin(), u1 = uv.xMax(), v1 = uv.yMax();
  // A quarter of the rectangle: corner (cx, cy) with the sweep from axis a to axis b.
  auto quarter = [&](float amount, float cx, float cy, float ax, float ay, float bx, float by) {
    SweepQuarter(g, amount, c, [&](Vector2 p) {
      // The sweep's p.x runs along axis a and p.y along axis b, so swapping the two axes reverses
      // the direction of the sweep.
      float x = cx + ax * p.x + bx * p.y, y = cy + ay * p.x + by * p.y;
      // Texture coordinates come from the place in the whole rectangle, not in the quarter, so
      // neighbouring quarters join without a seam.
      float fu = (x - x0) / (x1 - x0), fv = (y - y0) / (y1 - y0);
      return std::pair<Vector3, Vector2>{{x, y, 0}, {u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv}};
    });
  };
  float w = x1 - x0, h = y1 - y0, mx = (x0 + x1) * 0.5f, my = (y0 + y1) * 0.5f;
  float f = fill_amount_;
  if (fill_direction_ == FillDirection::Radial90) {
    // Around the bottom-left corner, from the bottom edge up (inverted: from the left edge down).
    if (invert_) quarter(f, x0, y0, 0, h, w, 0);
    else quarter(f, x0, y0, w, 0, 0, h);
  } else if (fill_direction_ == FillDirection::Radial180) {
    // Around the bottom centre, from the left side over the top to the right (inverted: the other way).
    float a = std::clamp(f * 2, 0.0f, 1.0f), b = std::clamp(f * 2 - 1, 0.0f, 1.0f);
    // The first quarter takes the lower half of the fill amount and the second the upper half:
    // 0.75 gives a = 1 and b = 0.5, one side full and the other swept by 45 degrees.
    if (invert_) {
      quarter(a, mx, y0, w * 0.5f, 0, 0, h);
      quarter(b, mx, y0, 0, h, -w * 0.5f, 0);
    } else {
      quarter(a, mx, y0, -w * 0.5f, 0, 0, h);
      quarter(b, mx, y0, 0, h, w * 0.5f, 0);
    }
  } else {
    // Around the centre, clockwise from the top (inverted: counter-clockwise).
    float hw = w * 0.5f, hh = h * 0.5f;
    // Each row holds a start axis and an end axis, and each end axis is the next row's start: up,
    // right, down, left.
    const float dirs[4][4] = {{0, hh, hw, 0}, {hw, 0, 0, -hh}, {0, -hh, -hw, 0}, {-hw, 0, 0, hh}};
    for (int i = 0; i < 4; ++i) {
      // Quarters fill one after another: a fill amount of 0.6 gives 1, 1, 0.4 and 0.
      float amount = std::clamp(f * 4 - static_cast<float>(i), 0.0f, 1.0f);
      if (!invert_) {
        quarter(amount, mx, my, dirs[i][0], dirs[i][1], dirs[i][2], dirs[i][3]);
      } else {
        // Counter-clockwise: from each start axis toward the one before it.
        int k = (4 - i) % 4, before = (k + 3) % 4;
        // For i = 0 to 3, k runs 0, 3, 2, 1, so the sweep starts at up, left, down and right in
        // turn.
        quarter(amount, mx, my, dirs[k][0], dirs[k][1], dirs[before][0], dirs[before][1]);
      }
    }
  }
}

void UIBasicSprite::FillFilled(UIGeometry& g, const Vector4& v, const Color& c) const {
  if (fill_amount_ < 0.001f) return;
  if (fill_direction_ != FillDirection::Horizontal && fill_direction_ != FillDirection::Vertical) {
    FillRadial(g, v, c);
    return;
  }
  Rect uv = Flipped(outerUV());
  float x0 = v.x, y0 = v.y, x1 = v.z, y1 = v.w;
  float u0 = uv.xMin(), v0 = uv.yMin(), u1 = uv.xMax(), v1 = uv.yMax();
  if (fill_direction_ == FillDirection::Vertical) {
    // Position and texture are cut by the same fraction, so the picture is cropped and not
    // squeezed. On a height of 200, an amount of 0.25 keeps the lowest 50, or the highest 50 when
    // inverted. cut_uv carries the sign of the window, so flipped windows work too.
    float cut = (y1 - y0) * fill_amount_, cut_uv = (v1 - v0) * fill_amount_;
    if (invert_) {
      y0 = y1 - cut, v0 = v1 - cut_uv;
    } else {
      y1 = y0 + cut, v1 = v0 + cut_uv;
    }
  } else {
    float cut = (x1 - x0) * fill_amount_, cut_uv = (u1 - u0) * fill_amount_;
    if (invert_) {
      x0 = x1 - cut, u0 = u1 - cut_uv;
    } else {
      x1 = x0 + cut, u1 = u0 + cut_uv;
    }
  }
  g.AddQuad(x0, y0, x1, y1, u0, v0, u1, v1, c);
}

void UIBasicSprite::FillModifyClip(UIGeometry& g, const Vector4& v, const Color& c) const {
  Vector2 px = innerPixels();
  float tw = px.x * pixelSize(), th = px.y * pixelSize();
  if (tw < 2 || th < 2) return;
  Rect inner = innerUV();
  // Texture coordinates per tile unit, used to convert the reduce size and offset.
  float du = inner.width / tw, dv = inner.height / th;
  Vector2 reduce = modify_clip_reduce_size_, offset = modify_clip_offset_;
  // With a reduce size of 10 and an offset of 3, the left edge moves by 8 units and the right edge
  // by -2, so the window is 10 narrower and its centre has moved by 3.
  float u0 = inner.xMin() + (reduce.x * 0.5f + offset.x) * du;
  float u1 = inner.xMax() + (-reduce.x * 0.5f + offset.x) * du;
  float v0 = inner.yMin() + (reduce.y * 0.5f + offset.y) * dv;
  float v1 = inner.yMax() + (-reduce.y * 0.5f + offset.y) * dv;
  // Swapped after the shift, so the offset moves the window the same way across the texture
  // whether flipped or not.
  if (flip_ == Flip::Horizontally || flip_ == Flip::Both) std::swap(u0, u1);
  if (flip_ == Flip::Vertically || flip_ == Flip::Both) std::swap(v0, v1);
  float rx = reduce.x * 0.5f, ry = reduce.y * 0.5f;
  for (float y = v.y; y < v.w; y += th) {
    float y2 = y + th, tv1 = v1;
    if (y2 > v.w) {
      // Interpolates from v0, which may be the larger edge after a flip, so a cut tile keeps the
      // part of the picture that starts at its own bottom.
      tv1 = v0 + (v1 - v0) * std::clamp((v.w - y) / th, 0.0f, 1.0f);
      y2 = v.w;
    }
    for (float x = v.x; x < v.z; x += tw) {
      float x2 = x + tw, tu1 = u1;
      if (x2 > v.z) {
        tu1 = u0 + (u1 - u0) * std::clamp((v.z - x) / tw, 0.0f, 1.0f);
        x2 = v.z;
      }
      // The inset matches the shrunken window, so the texture keeps its scale: a full tile of 40
      // with a reduce size of 10 draws a quad 30 wide showing 30 units.
      g.AddQuad(x + rx, y + ry, x2 - rx, y2 - ry, u0, v0, tu1, tv1, c);
    }
  }
}

}  // namespace engine::ui
