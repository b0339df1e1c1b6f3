// Texture2D: an image the engine hands out by identity (held by std::shared_ptr), kept on the CPU as
// 8-bit RGBA pixels. Headless, so Apply() uploads nothing; the call is kept for scripts.
//
// Pixel order: row 0 is the TOP row, as stored in PNG and JPEG files, and x runs left to right. (The
// usual engines flip images to bottom-up; this one keeps them top-down.) GetPixelBilinear's v also
// runs from the top.
//
// The format decides what is kept of a pixel: RGB24 stores alpha 255; R8 keeps red only (green and
// blue 0, alpha 255); Alpha8 keeps alpha only (RGB white); the 32-bit formats keep everything.
// GetRawTextureData gives the bytes in the format's own layout.
//
// Sizes are 1..kMaxImageSide on a side and at most kMaxImagePixels pixels. LoadImage takes PNG
// (format becomes ARGB32 unless it already was a 32-bit format) or JPEG (format becomes RGB24) and
// resizes the texture to the image; on failure it returns false and changes nothing.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"
#include "engine/scene/object.h"

namespace engine {

// Numbered as the engines number them.
enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, BGRA32 = 14, R8 = 63 };
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

int BytesPerPixel(TextureFormat format);
std::string_view TextureFormatName(TextureFormat format);

class Texture2D : public Object {
 public:
  // A texture of an out-of-range size logs an error and is 0x0 (GetPixel gives clear, writes do
  // nothing); Create() refuses such a size instead.
  Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);
  // nullptr when the size is out of range.
  static std::shared_ptr<Texture2D> Create(int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32,
                                           bool mipChain = false);

  std::string_view type_name() const override { return "Texture2D"; }

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int mipmapCount() const;
  Vector2 texelSize() const;
  bool isReadable() const { return true; }

  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  int anisoLevel = 1;

  // Outside the texture the wrap mode picks the pixel read.
  Color GetPixel(int x, int y) const;
  // u, v in [0, 1] across the texture (v from the top), filtered bilinearly with the wrap mode.
  Color GetPixelBilinear(float u, float v) const;
  // Outside the texture nothing is written.
  void SetPixel(int x, int y, const Color& color);

  const std::vector<Color32>& GetPixels32() const { return pixels_; }
  std::vector<Color> GetPixels() const;
  // The block's pixels row by row; empty when the block does not lie inside the texture.
  std::vector<Color> GetPixels(int x, int y, int block_width, int block_height) const;
  // Every pixel, width * height of them; false (and nothing changed) for any other count.
  bool SetPixels32(std::span<const Color32> pixels);
  // The same, taking the vector's storage instead of copying it.
  bool SetPixels32(std::vector<Color32>&& pixels);
  bool SetPixels(std::span<const Color> pixels);
  // A block of pixels row by row; false when the block is not inside or the count is not its size.
  bool SetPixels32(int x, int y, int block_width, int block_height, std::span<const Color32> pixels);
  bool SetPixels(int x, int y, int block_width, int block_height, std::span<const Color> pixels);

  std::vector<uint8_t> GetRawTextureData() const;
  // Bytes in the format's layout, exactly width * height * BytesPerPixel(format) of them.
  bool LoadRawTextureData(std::span<const uint8_t> data);

  // New size (and format), contents cleared; false and unchanged when the size is out of range.
  bool Reinitialize(int width, int height);
  bool Reinitialize(int width, int height, TextureFormat format, bool mipChain);

  void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false) {
    (void)updateMipmaps;
    (void)makeNoLongerReadable;
  }

  bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);
  bool LoadImage(std::string_view bytes, std::string* error = nullptr) {
    return LoadImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error);
  }
  // RGBA for the formats with alpha, RGB otherwise. Empty for a 0x0 texture.
  std::vector<uint8_t> EncodeToPNG() const;
  // Quality clamped to [1, 100]; alpha dropped. Empty for a 0x0 texture.
  std::vector<uint8_t> EncodeToJPG(int quality = 75) const;

 private:
  bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  bool BlockInBounds(int x, int y, int block_width, int block_height) const;
  Color32 Stored(Color32 c) const;
  // The new pixels, already filtered through the format.
  void Replace(int width, int height, TextureFormat format, std::vector<Color32> pixels);

  int width_ = 0;
  int height_ = 0;
  TextureFormat format_;
  bool mip_chain_;
  std::vector<Color32> pixels_;
};

}  // namespace engine
