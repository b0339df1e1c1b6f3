// UIAtlas: a texture of many sprites with one material. A data asset (".asset"):
//   {"$type": "UIAtlas", "material": "UI/Materials/Common", "textureWidth": 512, "textureHeight": 512,
//    "pixelSize": 1, "sprites": [{"name": "btn", "x": 0, "y": 0, "width": 64, "height": 32,
//    "borderLeft": 8, "borderRight": 8, "borderTop": 8, "borderBottom": 8}]}
// "material" is a resource path of a Material asset (without one the atlas makes its own with
// "Unlit/Transparent Colored"). Sprite rectangles are in texture pixels from the top-left corner; the
// texture's size comes from the material's main texture, else from textureWidth/textureHeight.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/rect.h"
#include "engine/scene/object.h"

namespace engine {
class Material;
}

namespace engine::ui {

struct UISpriteData {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
  int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
};

class UIAtlas final : public Object {
 public:
  ENGINE_OBJECT_TYPE("UIAtlas")

  std::shared_ptr<Material> spriteMaterial;
  std::vector<UISpriteData> spriteList;
  float pixelSize = 1;
  int textureWidth = 0, textureHeight = 0;

  const UISpriteData* GetSprite(std::string_view name) const;
  bool HasSprite(std::string_view name) const { return GetSprite(name) != nullptr; }
  std::vector<std::string> GetListOfSprites() const;
  // The texture's size in pixels (at least 1 x 1).
  int texWidth() const;
  int texHeight() const;
  // A sprite rectangle in texture coordinates (0..1, v from the bottom).
  Rect ToUV(int x, int y, int width, int height) const;
};

}  // namespace engine::ui
