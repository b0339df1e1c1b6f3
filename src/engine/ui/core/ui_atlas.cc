/*
 * Finds an atlas's sprites by name and converts their pixel rectangles to texture coordinates. The
 * lookup scans spriteList in order, so the first of duplicate names wins, and the pointer it
 * returns goes stale once that list is changed.
 */
#include "engine/ui/core/ui_atlas.h"

#include "engine/assets/texture.h"
#include "engine/render/material.h"

namespace engine::ui {

const UISpriteData* UIAtlas::GetSprite(std::string_view name) const {
  for (auto& s : spriteList)
    if (s.name == name) return &s;
  return nullptr;
}

std::vector<std::string> UIAtlas::GetListOfSprites() const {
  std::vector<std::string> names;
  for (auto& s : spriteList) names.push_back(s.name);
  return names;
}

int UIAtlas::texWidth() const {
  if (spriteMaterial)
    if (auto tex = std::dynamic_pointer_cast<Texture2D>(spriteMaterial->mainTexture())) return tex->width();
  return textureWidth > 0 ? textureWidth : 1;
}

int UIAtlas::texHeight() const {
  if (spriteMaterial)
    if (auto tex = std::dynamic_pointer_cast<Texture2D>(spriteMaterial->mainTexture())) return tex->height();
  return textureHeight > 0 ? textureHeight : 1;
}

// Pixel rows count down from the top while v counts up, so the rectangle's bottom row becomes v0:
// in a texture 100 high, y = 20 and height 30 give v1 = 0.8, v0 = 0.5.
Rect UIAtlas::ToUV(int x, int y, int width, int height) const {
  float w = static_cast<float>(texWidth()), h = static_cast<float>(texHeight());
  float u0 = static_cast<float>(x) / w, u1 = static_cast<float>(x + width) / w;
  float v1 = 1.0f - static_cast<float>(y) / h, v0 = 1.0f - static_cast<float>(y + height) / h;
  return Rect::MinMaxRect(u0, v0, u1, v1);
}

}  // namespace engine::ui
