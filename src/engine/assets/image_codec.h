// PNG and JPEG images to and from 8-bit RGBA pixels.
//
// Pixels are 4 bytes each (R, G, B, A), rows from the top of the image down, as stored in the file
// (the engine keeps this order; it does not flip to bottom-up). Grey, palette and 16-bit PNGs and
// grey JPEGs are expanded to RGBA; JPEG alpha is 255. Samples come out as stored: colour-space
// chunks (gAMA, sRGB, iCCP, cHRM) are ignored, and 16-bit samples are scaled to 8 bits.
//
// Decoding never trusts the file: an image declaring more than kMaxImageSide on a side or more than
// kMaxImagePixels pixels is refused before any pixel memory is allocated; truncated or corrupt data,
// bad checksums, CMYK JPEGs and JPEGs the decoder warns about are errors. On failure the outputs are
// left untouched and *error says why.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr int kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{64} * 1024 * 1024;

enum class ImageFileType { Unknown, Png, Jpeg };

// From the first bytes (the PNG signature, the JPEG start-of-image marker).
ImageFileType SniffImageType(std::span<const uint8_t> bytes);

// Checks a declared size against the limits; *error says what is wrong when it is not allowed.
bool ImageSizeAllowed(int64_t width, int64_t height, std::string* error);

bool DecodeImage(std::span<const uint8_t> bytes, int* width, int* height, std::vector<uint8_t>* rgba,
                 std::string* error, ImageFileType* type = nullptr);
inline bool DecodeImage(std::string_view bytes, int* width, int* height, std::vector<uint8_t>* rgba,
                        std::string* error, ImageFileType* type = nullptr) {
  return DecodeImage(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), width, height,
                     rgba, error, type);
}

// rgba holds width * height * 4 bytes. With keep_alpha off the PNG is RGB and alpha is dropped.
// Empty on failure (bad size, short buffer), with *error set when given.
std::vector<uint8_t> EncodePng(std::span<const uint8_t> rgba, int width, int height, bool keep_alpha,
                               std::string* error = nullptr);
// Baseline JPEG, 4:2:0, quality clamped to [1, 100]; alpha is dropped.
std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> rgba, int width, int height, int quality,
                                std::string* error = nullptr);

}  // namespace engine
