// UITexture: a widget that draws one texture (or a part of it: uvRect). It batches with widgets of
// the same texture and shader; its material is its own when set, else the draw call makes one from
// the shader (default "Unlit/Transparent Colored") and the texture.
#pragma once

#include "engine/ui/core/ui_basic_sprite.h"

namespace engine::ui {

class UITexture : public UIBasicSprite {
 public:
  ENGINE_OBJECT_TYPE("UITexture")

  std::shared_ptr<Object> mainTexture() const override;
  void set_mainTexture(std::shared_ptr<Object> texture);
  Shader* shader() const override;
  Rect uvRect() const { return uv_rect_; }
  void set_uvRect(Rect r);
  Vector4 border() const override { return border_; }
  void set_border(Vector4 b) {
    border_ = b;
    MarkAsChanged();
  }
  void MakePixelPerfect();

 protected:
  Rect outerUV() const override { return uv_rect_; }
  Rect innerUV() const override;
  Vector2 innerPixels() const override;

 private:
  Vector2 TexturePixels() const;
  std::shared_ptr<Object> texture_;
  Rect uv_rect_{0, 0, 1, 1};
  Vector4 border_ = Vector4::zero;
};

}  // namespace engine::ui
