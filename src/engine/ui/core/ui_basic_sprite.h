// UIBasicSprite: the fill rules shared by sprites and textures, over an outer texture window (the
// whole sprite) and an inner one (inside its borders), in texture coordinates.
//
// Types: Simple (one quad), Sliced (nine quads, the borders keep their pixel size), Tiled (inner
// window repeated in tiles of its pixel size), Filled (the quad cut by fillAmount: Horizontal from
// the left, Vertical from the bottom (invert: from the other side); Radial90 swept around the
// bottom-left corner from the bottom edge up, Radial180 around the bottom centre from the left over
// the top, Radial360 around the centre clockwise from the top, each quarter one quad; invert sweeps
// the other way), Advanced (as Sliced), ModifyClip:
//   the tile (tw, th) is the inner window's size in texture pixels times pixelSize; below 2 on either
//   axis nothing is drawn. The inner window shrinks on each side by half of modifyClipReduceSize and
//   then moves by modifyClipOffset, both in tile units converted to texture coordinates by the
//   window's size / (tw, th). Tiles of (tw, th) cover the drawing rectangle from the bottom-left; the
//   last row and column are cut at the edge and their texture coordinate is interpolated by the
//   covered fraction (0..1); flips swap the window's edges; each quad is inset by half of
//   modifyClipReduceSize on each side, in the drawing colour.
#pragma once

#include "engine/base/rect.h"
#include "engine/ui/core/ui_widget.h"

namespace engine::ui {

class UIBasicSprite : public UIWidget {
 public:
  ENGINE_OBJECT_TYPE("UIBasicSprite")

  enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, Advanced = 4, ModifyClip = 5 };
  enum class FillDirection { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  enum class Flip { Nothing = 0, Horizontally = 1, Vertically = 2, Both = 3 };

  Type type() const { return type_; }
  void set_type(Type type);
  FillDirection fillDirection() const { return fill_direction_; }
  void set_fillDirection(FillDirection d);
  float fillAmount() const { return fill_amount_; }
  void set_fillAmount(float amount);
  bool invert() const { return invert_; }
  void set_invert(bool invert);
  Flip flip() const { return flip_; }
  void set_flip(Flip flip);

  Vector2 modifyClipReduceSize() const { return modify_clip_reduce_size_; }
  void set_modifyClipReduceSize(Vector2 v);
  Vector2 modifyClipOffset() const { return modify_clip_offset_; }
  void set_modifyClipOffset(Vector2 v);

  virtual float pixelSize() const { return 1; }
  // Border sizes in pixels (left, bottom, right, top).
  virtual Vector4 border() const { return Vector4::zero; }

  void OnFill(UIGeometry& geometry) override;

 protected:
  // Texture windows in texture coordinates, and the inner window's size in texture pixels.
  virtual Rect outerUV() const = 0;
  virtual Rect innerUV() const = 0;
  virtual Vector2 innerPixels() const = 0;

 private:
  void FillSimple(UIGeometry& g, const Vector4& v, Rect uv, const Color& c) const;
  void FillSliced(UIGeometry& g, const Vector4& v, const Color& c) const;
  void FillTiled(UIGeometry& g, const Vector4& v, const Color& c) const;
  void FillFilled(UIGeometry& g, const Vector4& v, const Color& c) const;
  void FillRadial(UIGeometry& g, const Vector4& v, const Color& c) const;
  void FillModifyClip(UIGeometry& g, const Vector4& v, const Color& c) const;
  Rect Flipped(Rect uv) const;

  Type type_ = Type::Simple;
  FillDirection fill_direction_ = FillDirection::Radial360;
  float fill_amount_ = 1;
  bool invert_ = false;
  Flip flip_ = Flip::Nothing;
  Vector2 modify_clip_reduce_size_ = Vector2::zero;
  Vector2 modify_clip_offset_ = Vector2::zero;
};

}  // namespace engine::ui
