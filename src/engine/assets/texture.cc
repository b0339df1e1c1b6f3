/*
 * Keeps a texture's pixels in memory as Color32 values and converts them to and from floats, raw
 * format bytes and image files. Whatever the format, pixels_ holds four bytes per pixel, and the
 * format's own layout appears only in GetRawTextureData and LoadRawTextureData. The rule shared by
 * all writers is that pixels_ holds only what the format can represent: they pass pixels through
 * Stored, or through ReadPixel, which fills the missing channels the same way. Changes of size go
 * through Replace after the size has been checked, so width_, height_ and pixels_ stay in step.
 * Reads outside the image wrap, while writes outside it are refused.
 */
#include "engine/assets/texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/assets/image_codec.h"
#include "engine/base/log.h"

namespace engine {
namespace {

// LoadImage copies decoded bytes straight into Color32 values and the encoders view pixels_ as
// bytes; padding would break both.
static_assert(sizeof(Color32) == 4, "Color32 must be packed RGBA bytes");

// Size must be above zero, since the modulo divides by it; GetPixel returns early for an empty
// texture.
int WrapCoordinate(int i, int size, TextureWrapMode mode) {
  if (i >= 0 && i < size) return i;  // every mode leaves a coordinate inside alone
  // In 64 bits, negating the lowest int below cannot overflow.
  const int64_t n = size, v = i;
  switch (mode) {
    case TextureWrapMode::Repeat:
      // C++ remainders take the sign of the left side, hence the added n: with size 4, -1 gives
      // -1, then 3.
      return static_cast<int>(((v % n) + n) % n);
    case TextureWrapMode::Mirror: {
      // One period is the image followed by its reflection. With size 4, i = 4 gives m = 4 and
      // pixel 3, and i = -1 gives m = 7 and pixel 0, so edge pixels repeat once.
      const int64_t m = ((v % (2 * n)) + 2 * n) % (2 * n);
      return static_cast<int>(m < n ? m : 2 * n - 1 - m);
    }
    case TextureWrapMode::MirrorOnce:
      // Reflects once around zero, then clamps: with size 4, -1 gives 0, -4 gives 3 and -9 stays
      // at 3.
      return static_cast<int>(std::clamp<int64_t>(v < 0 ? -v - 1 : v, 0, n - 1));
    case TextureWrapMode::Clamp:
      break;
  }
  return static_cast<int>(std::clamp<int64_t>(v, 0, n - 1));
}

// Color(c) through a table of the 256 quotients byte / 255 (the same floats, without dividing).
Color Unpacked(Color32 c) {
  static const auto kUnit = [] {
    std::array<float, 256> unit{};
    for (int i = 0; i < 256; ++i) unit[static_cast<size_t>(i)] = static_cast<float>(i) / 255.0f;
    return unit;
  }();
  return {kUnit[c.r], kUnit[c.g], kUnit[c.b], kUnit[c.a]};
}

// A texel coordinate from a float one, kept well inside int's range (NaN reads as 0).
int SafeFloor(float f, float* fraction) {
  // Written as a negated range test because NaN fails every comparison and so lands here too. The
  // limit also leaves room for the x + 1 and y + 1 in GetPixelBilinear.
  if (!(f > -1e9f && f < 1e9f)) f = f > 0.0f ? 1e9f : f < 0.0f ? -1e9f : 0.0f;
  // Floor, not truncation, keeps the fraction in step below zero: -0.25 gives -1 and 0.75.
  const float floored = std::floor(f);
  *fraction = f - floored;
  return static_cast<int>(floored);
}

bool HasAlpha(TextureFormat format) {
  return format == TextureFormat::Alpha8 || format == TextureFormat::RGBA32 ||
         format == TextureFormat::ARGB32 || format == TextureFormat::BGRA32;
}

bool IsFourByteColor(TextureFormat format) {
  return format == TextureFormat::RGBA32 || format == TextureFormat::ARGB32 ||
         format == TextureFormat::BGRA32;
}

// The caller provides BytesPerPixel(format) writable bytes at out.
void WritePixel(TextureFormat format, Color32 c, uint8_t* out) {
  switch (format) {
    case TextureFormat::Alpha8:
      out[0] = c.a;
      return;
    case TextureFormat::R8:
      out[0] = c.r;
      return;
    case TextureFormat::RGB24:
      out[0] = c.r, out[1] = c.g, out[2] = c.b;
      return;
    case TextureFormat::RGBA32:
      out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
      return;
    case TextureFormat::ARGB32:
      out[0] = c.a, out[1] = c.r, out[2] = c.g, out[3] = c.b;
      return;
    case TextureFormat::BGRA32:
      out[0] = c.b, out[1] = c.g, out[2] = c.r, out[3] = c.a;
      return;
  }
}

// Channels the format lacks get the same constants as in Stored, so the result can go into pixels_
// unfiltered.
Color32 ReadPixel(TextureFormat format, const uint8_t* in) {
  switch (format) {
    case TextureFormat::Alpha8:
      return {255, 255, 255, in[0]};
    case TextureFormat::R8:
      return {in[0], 0, 0, 255};
    case TextureFormat::RGB24:
      return {in[0], in[1], in[2], 255};
    case TextureFormat::RGBA32:
      return {in[0], in[1], in[2], in[3]};
    case TextureFormat::ARGB32:
      return {in[1], in[2], in[3], in[0]};
    case TextureFormat::BGRA32:
      return {in[2], in[1], in[0], in[3]};
  }
  return {};
}

// A negative side would turn into a huge count, so callers check the size or block first.
size_t PixelCount(int width, int height) {
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

}  // namespace

int BytesPerPixel(TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
    case TextureFormat::R8:
      return 1;
    case TextureFormat::RGB24:
      return 3;
    case TextureFormat::RGBA32:
    case TextureFormat::ARGB32:
    case TextureFormat::BGRA32:
      return 4;
  }
  return 4;
}

std::string_view TextureFormatName(TextureFormat format) {
  switch (format) {
    case TextureFormat::Alpha8:
      return "Alpha8";
    case TextureFormat::R8:
      return "R8";
    case TextureFormat::RGB24:
      return "RGB24";
    case TextureFormat::RGBA32:
      return "RGBA32";
    case TextureFormat::ARGB32:
      return "ARGB32";
    case TextureFormat::BGRA32:
      return "BGRA32";
  }
  return "unknown";
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : format_(format), mip_chain_(mipChain) {
  // On a bad size the members keep their 0x0 defaults and pixels_ stays empty, which the other
  // methods handle.
  std::string error;
  if (!ImageSizeAllowed(width, height, &error)) {
    Log::Error("Texture2D: " + error);
    return;
  }
  Replace(width, height, format, std::vector<Color32>(PixelCount(width, height)));
}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
  // Checked here as well because a constructor cannot return null.
  if (!ImageSizeAllowed(width, height, nullptr)) return nullptr;
  return std::make_shared<Texture2D>(width, height, format, mipChain);
}

int Texture2D::mipmapCount() const {
  if (!mip_chain_ || width_ == 0) return 1;
  int count = 1;
  // Counts halvings of the longer side down to 1: 256x64 has 8 of them, so 9 levels. Only the
  // number is computed; no smaller images are stored.
  for (int side = std::max(width_, height_); side > 1; side >>= 1) ++count;
  return count;
}

Vector2 Texture2D::texelSize() const {
  if (width_ == 0) return Vector2::zero;
  return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)};
}

Color Texture2D::GetPixel(int x, int y) const {
  // Must come before the wrapping, which would divide by a zero size.
  if (pixels_.empty()) return Color::clear;
  x = WrapCoordinate(x, width_, wrapMode);
  y = WrapCoordinate(y, height_, wrapMode);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  float tx, ty;
  // The half-pixel shift puts samples at pixel centres. With width 4, u = 0.5 gives 1.5, an even
  // mix of pixels 1 and 2; u = 0 gives -0.5, an even mix of pixels -1 and 0, where the wrap mode
  // chooses what -1 reads.
  const int x = SafeFloor(u * static_cast<float>(width_) - 0.5f, &tx);
  const int y = SafeFloor(v * static_cast<float>(height_) - 0.5f, &ty);
  if (x >= 0 && y >= 0 && x + 1 < width_ && y + 1 < height_) {  // no wrapping: read the four directly
    const Color32* row = &pixels_[static_cast<size_t>(y) * width_ + x];
    const Color top = Color::LerpUnclamped(Unpacked(row[0]), Unpacked(row[1]), tx);
    const Color bottom = Color::LerpUnclamped(Unpacked(row[width_]), Unpacked(row[width_ + 1]), tx);
    return Color::LerpUnclamped(top, bottom, ty);
  }
  // At the edges GetPixel wraps each neighbour on its own, and for a 0x0 texture returns clear.
  const Color top = Color::LerpUnclamped(GetPixel(x, y), GetPixel(x + 1, y), tx);
  const Color bottom = Color::LerpUnclamped(GetPixel(x, y + 1), GetPixel(x + 1, y + 1), tx);
  return Color::LerpUnclamped(top, bottom, ty);
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
  if (!InBounds(x, y)) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = Stored(Color32(color));
}

std::vector<Color> Texture2D::GetPixels() const {
  // Builds from the iterator range, converting each Color32 to Color.
  return {pixels_.begin(), pixels_.end()};
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int block_width, int block_height) const {
  if (!BlockInBounds(x, y, block_width, block_height)) return {};
  std::vector<Color> block;
  block.reserve(PixelCount(block_width, block_height));
  for (int row = y; row < y + block_height; ++row) {
    const auto start = pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(row) * width_ + x);
    block.insert(block.end(), start, start + block_width);
  }
  return block;
}

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
  return SetPixels32(0, 0, width_, height_, pixels);
}

bool Texture2D::SetPixels32(std::vector<Color32>&& pixels) {
  // On a wrong count the caller's vector has not been moved from and keeps its contents.
  if (pixels.size() != pixels_.size()) return false;
  Replace(width_, height_, format_, std::move(pixels));
  return true;
}

bool Texture2D::SetPixels(std::span<const Color> pixels) {
  return SetPixels(0, 0, width_, height_, pixels);
}

bool Texture2D::SetPixels32(int x, int y, int block_width, int block_height,
                            std::span<const Color32> pixels) {
  // The bounds test comes first, so PixelCount never sees a negative side.
  if (!BlockInBounds(x, y, block_width, block_height) ||
      pixels.size() != PixelCount(block_width, block_height))
    return false;
  // Stored returns 32-bit pixels unchanged, so whole rows can be copied.
  const bool as_given = IsFourByteColor(format_);
  const Color32* from = pixels.data();
  for (int row = y; row < y + block_height; ++row, from += block_width) {
    Color32* to = &pixels_[static_cast<size_t>(row) * width_ + x];
    if (as_given)
      std::copy(from, from + block_width, to);
    else
      std::transform(from, from + block_width, to, [this](Color32 c) { return Stored(c); });
  }
  return true;
}

bool Texture2D::SetPixels(int x, int y, int block_width, int block_height, std::span<const Color> pixels) {
  // Converts before anything is checked; SetPixels32 then tests the block and the count, so a
  // refused call leaves the texture alone.
  std::vector<Color32> converted;
  converted.reserve(pixels.size());
  for (const Color& c : pixels) converted.emplace_back(c);
  return SetPixels32(x, y, block_width, block_height, converted);
}

std::vector<uint8_t> Texture2D::GetRawTextureData() const {
  const int bytes_per_pixel = BytesPerPixel(format_);
  std::vector<uint8_t> raw(pixels_.size() * bytes_per_pixel);
  for (size_t i = 0; i < pixels_.size(); ++i) WritePixel(format_, pixels_[i], &raw[i * bytes_per_pixel]);
  return raw;
}

bool Texture2D::LoadRawTextureData(std::span<const uint8_t> data) {
  const int bytes_per_pixel = BytesPerPixel(format_);
  if (data.size() != pixels_.size() * bytes_per_pixel) return false;
  // For example, an R8 byte of 200 becomes (200, 0, 0, 255).
  for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = ReadPixel(format_, &data[i * bytes_per_pixel]);
  return true;
}

bool Texture2D::Reinitialize(int width, int height) {
  return Reinitialize(width, height, format_, mip_chain_);
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
  // Tested before mip_chain_ is set, so a refused size changes nothing.
  if (!ImageSizeAllowed(width, height, nullptr)) return false;
  mip_chain_ = mipChain;
  Replace(width, height, format, std::vector<Color32>(PixelCount(width, height)));
  return true;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ImageFileType type = ImageFileType::Unknown;
  // Decodes into locals, so a failure leaves the texture as it was.
  if (!DecodeImage(bytes, &width, &height, &rgba, error, &type)) return false;
  std::vector<Color32> pixels(PixelCount(width, height));
  std::memcpy(pixels.data(), rgba.data(), pixels.size() * sizeof(Color32));
  TextureFormat format = TextureFormat::RGB24;
  // A BGRA32 texture stays BGRA32 after a PNG, while an R8 one becomes ARGB32.
  if (type == ImageFileType::Png) format = IsFourByteColor(format_) ? format_ : TextureFormat::ARGB32;
  Replace(width, height, format, std::move(pixels));
  return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
  if (pixels_.empty()) return {};
  const std::span bytes(reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color32));
  // R8 and RGB24 are written without alpha; Alpha8 comes out as white with its alpha.
  return EncodePng(bytes, width_, height_, HasAlpha(format_));
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int quality) const {
  if (pixels_.empty()) return {};
  const std::span bytes(reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * sizeof(Color32));
  // Alpha8 pixels have white RGB, so dropping alpha gives a plain white JPEG.
  return EncodeJpeg(bytes, width_, height_, quality);
}

bool Texture2D::BlockInBounds(int x, int y, int block_width, int block_height) const {
  // The sums are 64-bit because x + block_width could overflow an int.
  return x >= 0 && y >= 0 && block_width >= 0 && block_height >= 0 && int64_t{x} + block_width <= width_ &&
         int64_t{y} + block_height <= height_;
}

// Reduces a pixel to what the format keeps. Applying it twice changes nothing more, so filtered
// pixels may pass through again.
Color32 Texture2D::Stored(Color32 c) const {
  switch (format_) {
    case TextureFormat::RGB24:
      return {c.r, c.g, c.b, 255};
    case TextureFormat::R8:
      return {c.r, 0, 0, 255};
    case TextureFormat::Alpha8:
      return {255, 255, 255, c.a};
    default:
      return c;
  }
}

// The caller guarantees width * height pixels and an allowed size; neither is checked here.
void Texture2D::Replace(int width, int height, TextureFormat format, std::vector<Color32> pixels) {
  width_ = width;
  height_ = height;
  // Must be set before the loop below, because Stored reads format_.
  format_ = format;
  pixels_ = std::move(pixels);
  if (!IsFourByteColor(format_))
    for (Color32& c : pixels_) c = Stored(c);
}

}  // namespace engine
