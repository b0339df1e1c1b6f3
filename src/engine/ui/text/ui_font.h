// Fonts for labels.
//
// DynamicFont: a TrueType font read through FreeType, by name: an app resource "<name>.ttf" under
// Resources/, else a system font of that name from the DejaVu family (fonts-dejavu-core:
// "DejaVuSans", "DejaVuSans-Bold", ...). Glyph quads come from the font's own metrics at the
// label's pixel size; headless there is no glyph texture, so a dynamic font's material has no main
// texture (shader "Unlit/Text").
//
// UIFont: a bitmap font, a data asset (".asset"):
//   {"$type": "UIFont", "material": "UI/Materials/Digits", "size": 32, "lineHeight": 36,
//    "baseOffset": 28, "textureWidth": 256, "textureHeight": 256,
//    "glyphs": [{"id": 48, "x": 0, "y": 0, "width": 20, "height": 30, "offsetX": 1, "offsetY": 2,
//                "advance": 22}]}
// Glyph rectangles are in texture pixels from the top-left; offsetY is from the line's top.
#pragma once

#include <map>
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

// One glyph at a pixel size, relative to the pen on the line's top edge (y grows upward, so the
// quad lies below the top: y0 < y1 <= 0 for most glyphs).
struct GlyphInfo {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float advance = 0;
  Rect uv;
  bool valid = false;
};

class UIFontSource {
 public:
  virtual ~UIFontSource() = default;
  virtual GlyphInfo Glyph(char32_t ch, int size) = 0;
  virtual std::shared_ptr<Material> fontMaterial() const = 0;
  virtual int defaultSize() const = 0;
};

class DynamicFont final : public Object, public UIFontSource {
 public:
  ENGINE_OBJECT_TYPE("Font")

  // Null with an error log when the font cannot be found or read.
  static std::shared_ptr<DynamicFont> Load(std::string_view name);

  GlyphInfo Glyph(char32_t ch, int size) override;
  std::shared_ptr<Material> fontMaterial() const override { return material_; }
  int defaultSize() const override { return 16; }
  ~DynamicFont() override;

  struct Face;
  DynamicFont(std::string name, std::unique_ptr<Face> face);

 private:
  std::unique_ptr<Face> face_;
  std::shared_ptr<Material> material_;
  std::map<std::pair<char32_t, int>, GlyphInfo> cache_;
};

class UIFont final : public Object, public UIFontSource {
 public:
  ENGINE_OBJECT_TYPE("UIFont")

  struct BitmapGlyph {
    int x = 0, y = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, advance = 0;
  };
  std::shared_ptr<Material> material;
  int size = 16;
  int lineHeight = 16;
  int baseOffset = 0;
  int textureWidth = 256, textureHeight = 256;
  std::map<char32_t, BitmapGlyph> glyphs;

  GlyphInfo Glyph(char32_t ch, int size) override;
  std::shared_ptr<Material> fontMaterial() const override;
  int defaultSize() const override { return size; }
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace engine::ui
