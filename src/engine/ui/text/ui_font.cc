/*
 * Supplies glyph metrics from two sources, FreeType outlines and a bitmap font's glyph table, and
 * turns UTF-8 text into code points that can be looked up in either. Both lookups return the same
 * structure, with y falling below zero down the line. DynamicFont::Load shares one live font per
 * name, and each font then caches its metrics by character and pixel size.
 */
#include "engine/ui/text/ui_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/scene/application.h"

namespace engine::ui {
namespace {

FT_Library Library() {
  // Initialised once; a failure stays null, so every later load that misses the cache fails as
  // well.
  static FT_Library library = [] {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    return lib;
  }();
  return library;
}

// Weak entries let a font die with its last user; Load then finds an expired entry, reads the file
// again and replaces it. The transparent comparator allows lookup by string_view.
std::map<std::string, std::weak_ptr<DynamicFont>, std::less<>>& FontCache() {
  static std::map<std::string, std::weak_ptr<DynamicFont>, std::less<>> cache;
  return cache;
}

std::filesystem::path LocateFont(std::string_view name) {
  if (name.find("..") != std::string_view::npos) return {};
  std::filesystem::path app = Application::appFolder() / "Resources" / (std::string(name) + ".ttf");
  if (files::IsFile(app)) return app;
  std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / (std::string(name) + ".ttf");
  if (files::IsFile(system)) return system;
  return {};
}

}  // namespace

// FreeType reads from bytes without copying them, so they must outlive the face. The destructor
// body releases the face before the members are destroyed, which keeps that order.
struct DynamicFont::Face {
  FT_Face face = nullptr;
  std::string bytes;
  ~Face() {
    if (face) FT_Done_Face(face);
  }
};

DynamicFont::DynamicFont(std::string name, std::unique_ptr<Face> face) : Object(name), face_(std::move(face)) {
  material_ = std::make_shared<Material>(Shader::Find("Unlit/Text"), name);
}

// Defined here because destroying the unique_ptr needs the complete Face type.
DynamicFont::~DynamicFont() = default;

std::shared_ptr<DynamicFont> DynamicFont::Load(std::string_view name) {
  auto& cache = FontCache();
  if (auto it = cache.find(name); it != cache.end())
    if (auto font = it->second.lock()) return font;
  std::filesystem::path file = LocateFont(name);
  if (file.empty() || !Library()) {
    Log::Error("Font '" + std::string(name) + "' not found");
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  auto bytes = files::TryReadBytes(file);
  if (!bytes) {
    Log::Error("Font '" + file.string() + "' cannot be read");
    return nullptr;
  }
  // Moved into the heap-allocated Face before FreeType gets the pointer; moving the string
  // afterwards could leave the face with a stale address.
  face->bytes = std::move(*bytes);
  if (FT_New_Memory_Face(Library(), reinterpret_cast<const FT_Byte*>(face->bytes.data()),
                         static_cast<FT_Long>(face->bytes.size()), 0, &face->face) != 0) {
    Log::Error("Font '" + file.string() + "' is not a font FreeType reads");
    return nullptr;
  }
  auto font = std::make_shared<DynamicFont>(std::string(name), std::move(face));
  cache[std::string(name)] = font;
  return font;
}

GlyphInfo DynamicFont::Glyph(char32_t ch, int size) {
  if (size < 1) size = 1;
  auto key = std::make_pair(ch, size);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  GlyphInfo g;
  FT_Face f = face_->face;
  // The face is shared by all sizes, so the size is set before each load. A character the font
  // lacks loads its missing-glyph shape and still counts as valid.
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) == 0 &&
      FT_Load_Char(f, ch, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0) {
    const FT_Glyph_Metrics& m = f->glyph->metrics;
    float ascender = static_cast<float>(f->size->metrics.ascender) / 64.0f;
    float left = static_cast<float>(m.horiBearingX) / 64.0f;
    float top = static_cast<float>(m.horiBearingY) / 64.0f;
    g.x0 = left;
    g.x1 = left + static_cast<float>(m.width) / 64.0f;
    // Metrics are in 1/64 pixel and y is taken from the ascender line: bearing 10, ascender 12 and
    // height 8 pixels give y1 = -2 and y0 = -10.
    g.y1 = top - ascender;
    g.y0 = g.y1 - static_cast<float>(m.height) / 64.0f;
    g.advance = static_cast<float>(m.horiAdvance) / 64.0f;
    g.uv = Rect(0, 0, 0, 0);
    g.valid = true;
  }
  // Failed loads are cached too, so they are not tried again.
  cache_.emplace(key, g);
  return g;
}

GlyphInfo UIFont::Glyph(char32_t ch, int requested) {
  GlyphInfo g;
  auto it = glyphs.find(ch);
  if (it == glyphs.end()) return g;
  const BitmapGlyph& b = it->second;
  float scale = size > 0 ? static_cast<float>(requested) / static_cast<float>(size) : 1.0f;
  g.x0 = static_cast<float>(b.offsetX) * scale;
  g.x1 = g.x0 + static_cast<float>(b.width) * scale;
  g.y1 = -static_cast<float>(b.offsetY) * scale;
  g.y0 = g.y1 - static_cast<float>(b.height) * scale;
  g.advance = static_cast<float>(b.advance) * scale;
  float tw = static_cast<float>(textureWidth > 0 ? textureWidth : 1);
  float th = static_cast<float>(textureHeight > 0 ? textureHeight : 1);
  // Table rows count from the top and v from the bottom: y 0 and height 64 in a 256-high texture
  // give v from 0.75 to 1.
  g.uv = Rect::MinMaxRect(static_cast<float>(b.x) / tw, 1.0f - static_cast<float>(b.y + b.height) / th,
                          static_cast<float>(b.x + b.width) / tw, 1.0f - static_cast<float>(b.y) / th);
  g.valid = true;
  return g;
}

std::shared_ptr<Material> UIFont::fontMaterial() const {
  return material;
}

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the number of continuation bytes; 4 marks a byte that cannot
    // start a sequence.
    size_t extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : 4;
    if (extra == 4 || i + extra >= text.size() + (extra == 0 ? 1 : 0) || (extra > 0 && i + extra > text.size() - 1)) {
      out.push_back(extra == 0 ? c : 0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: E2 82 AC starts with 2, then becomes 0x82 and finally
    // 0x20AC.
    char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    bool ok = true;
    for (size_t k = 1; k <= extra && ok; ++k) {
      unsigned char cc = static_cast<unsigned char>(text[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Skips only the lead byte, so the byte that broke the sequence is decoded afresh: C3 41 gives
    // U+FFFD, then 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine::ui
