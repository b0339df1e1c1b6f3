/*
 * Supplies a widget's texture, shader and UV figures, with changes marking the geometry for
 * refill. TexturePixels gives the pixel size on which the inner border figures and
 * MakePixelPerfect are based. Its source is mainTexture(), so a texture that comes from the
 * material counts as well.
 */
#include "engine/ui/core/ui_texture.h"

#include <cmath>

#include "engine/assets/texture.h"

namespace engine::ui {

std::shared_ptr<Object> UITexture::mainTexture() const {
  if (texture_) return texture_;
  return UIWidget::mainTexture();
}

void UITexture::set_mainTexture(std::shared_ptr<Object> texture) {
  if (texture == texture_) return;
  texture_ = std::move(texture);
  MarkAsChanged();
}

Shader* UITexture::shader() const {
  if (Shader* s = UIWidget::shader()) return s;
  return Shader::Find("Unlit/Transparent Colored");
}

void UITexture::set_uvRect(Rect r) {
  if (r == uv_rect_) return;
  uv_rect_ = r;
  MarkAsChanged();
}

Vector2 UITexture::TexturePixels() const {
  // A main texture that is not a Texture2D, or none at all, falls back to the widget's own size.
  if (auto tex = std::dynamic_pointer_cast<Texture2D>(mainTexture()))
    return {static_cast<float>(tex->width()), static_cast<float>(tex->height())};
  return {static_cast<float>(width()), static_cast<float>(height())};
}

Rect UITexture::innerUV() const {
  Vector2 px = TexturePixels();
  // Guards the divisions below; with no pixel size the border is ignored.
  if (px.x <= 0 || px.y <= 0) return uv_rect_;
  // Borders are pixels and become UV fractions: a 10 pixel left border on a 100 pixel texture with
  // the full uvRect moves xMin from 0 to 0.1.
  float l = border_.x / px.x * uv_rect_.width, b = border_.y / px.y * uv_rect_.height;
  float r = border_.z / px.x * uv_rect_.width, t = border_.w / px.y * uv_rect_.height;
  return Rect::MinMaxRect(uv_rect_.xMin() + l, uv_rect_.yMin() + b, uv_rect_.xMax() - r, uv_rect_.yMax() - t);
}

Vector2 UITexture::innerPixels() const {
  Vector2 px = TexturePixels();
  return {(px.x * uv_rect_.width) - border_.x - border_.z, (px.y * uv_rect_.height) - border_.y - border_.w};
}

void UITexture::MakePixelPerfect() {
  Vector2 px = TexturePixels();
  // A 256 pixel wide texture with a uvRect width of 0.5 gives a width of 128.
  SetDimensions(static_cast<int>(std::lround(px.x * uv_rect_.width)), static_cast<int>(std::lround(px.y * uv_rect_.height)));
}

}  // namespace engine::ui
