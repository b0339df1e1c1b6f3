/*
 * Converts PNG and JPEG data to tightly packed 8-bit RGBA and back, using libpng and TurboJPEG.
 * DecodeImage picks the decoder from the leading bytes, not from a file name. Both decoders read
 * the header first, check the size and only then allocate pixels; they set the output parameters
 * only on success. Failures are reported by a false or empty result plus a message, and library
 * handles are released by their owners on every return.
 */
#include "engine/assets/image_codec.h"

#include <fmt/format.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <memory>

namespace engine {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Callers may pass null when they do not want the message.
void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

// png_image owns libpng state between begin_read and finish_read; this frees it on every path.
struct PngImage {
  png_image image;
  PngImage() {
    // libpng's simplified interface requires a zeroed structure with its version set before the
    // first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
  std::string message() const { return image.message[0] ? image.message : "unknown libpng error"; }
};

struct TjDeleter {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using TjHandle = std::unique_ptr<void, TjDeleter>;

struct TjBufferDeleter {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// Widening each byte before the shift keeps a top byte of 0x80 or more from overflowing a signed
// int. The bytes 0, 0, 0, 13 give 13.
uint32_t ReadBigEndian32(const uint8_t* p) {
  return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

// A chunk type is four bytes with no terminator, so it is compared by length and must have four
// readable bytes.
bool IsColorSpaceChunk(const uint8_t* type) {
  for (const char* name : {"gAMA", "sRGB", "iCCP", "cHRM"}) {
    if (std::memcmp(type, name, 4) == 0) return true;
  }
  return false;
}

// libpng's simplified reader converts between the file's gamma and its own idea of the output's
// (16-bit files without a gAMA chunk count as linear light). The engine wants the samples as stored,
// so the colour-space chunks are replaced by a plain sRGB chunk right after IHDR. Chunks whose length
// does not fit are left for libpng to reject, with everything after them copied unchanged.
std::vector<uint8_t> TaggedAsSrgb(std::span<const uint8_t> bytes) {
  // Length 1, "sRGB", rendering intent 0, then the chunk's CRC.
  static constexpr uint8_t kSrgbChunk[] = {0, 0, 0, 1, 's', 'R', 'G', 'B', 0, 0xAE, 0xCE, 0x1C, 0xE9};
  if (bytes.size() < sizeof kPngSignature) return {bytes.begin(), bytes.end()};
  std::vector<uint8_t> out(bytes.begin(), bytes.begin() + sizeof kPngSignature);
  // At most one sRGB chunk is added, so this capacity is enough.
  out.reserve(bytes.size() + sizeof kSrgbChunk);
  size_t pos = sizeof kPngSignature;
  bool first_chunk = true;
  // A chunk is at least 12 bytes: length, type and CRC, four each. pos never passes the end, so
  // the subtraction cannot wrap.
  while (bytes.size() - pos >= 12) {
    const uint32_t length = ReadBigEndian32(&bytes[pos]);
    // PNG limits a chunk's length to 2^31 - 1. Comparing with the bytes left, instead of adding to
    // pos, avoids overflow.
    if (length > 0x7FFFFFFFu || length > bytes.size() - pos - 12) break;
    const size_t chunk_size = size_t{length} + 12;
    if (!IsColorSpaceChunk(&bytes[pos + 4])) out.insert(out.end(), &bytes[pos], &bytes[pos] + chunk_size);
    // IHDR has 13 data bytes, so it takes 25 in all and ends at offset 33, where the new chunk
    // goes.
    if (first_chunk) out.insert(out.end(), std::begin(kSrgbChunk), std::end(kSrgbChunk));
    first_chunk = false;
    pos += chunk_size;
  }
  // Copies what the loop did not consume: a chunk that does not fit and all after it, or a tail
  // under 12 bytes.
  out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
  return out;
}

bool DecodePng(std::span<const uint8_t> file, int* width, int* height, std::vector<uint8_t>* rgba,
               std::string* error) {
  // libpng reads from this buffer until the read is finished, so it is declared before png and
  // outlives it.
  const std::vector<uint8_t> bytes = TaggedAsSrgb(file);
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    SetError(error, "PNG: " + png.message());
    return false;
  }
  // Only the header has been read so far, so an oversized image is refused before its pixels are
  // allocated.
  if (!ImageSizeAllowed(png.image.width, png.image.height, error)) return false;
  // Set between the two read calls, this makes libpng convert any PNG layout to four 8-bit
  // channels; images without alpha come out opaque.
  png.image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png.image));
  // A row stride of 0 means rows without padding. No background colour is needed because alpha is
  // kept.
  if (!png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr)) {
    SetError(error, "PNG: " + png.message());
    return false;
  }
  *width = static_cast<int>(png.image.width);
  *height = static_cast<int>(png.image.height);
  *rgba = std::move(pixels);
  return true;
}

bool DecodeJpeg(std::span<const uint8_t> bytes, int* width, int* height, std::vector<uint8_t>* rgba,
                std::string* error) {
  TjHandle tj(tjInitDecompress());
  if (!tj) {
    SetError(error, "JPEG: cannot start the decoder");
    return false;
  }
  const unsigned char* data = bytes.data();
  const auto size = static_cast<unsigned long>(bytes.size());
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  // Parses only the header, which gives the size and colour space before any pixel is decoded.
  if (tjDecompressHeader3(tj.get(), data, size, &w, &h, &subsampling, &colorspace) != 0) {
    SetError(error, fmt::format("JPEG: {}", tjGetErrorStr2(tj.get())));
    return false;
  }
  if (w <= 0 || h <= 0) {
    SetError(error, "JPEG: the data holds no image");
    return false;
  }
  if (!ImageSizeAllowed(w, h, error)) return false;
  // TurboJPEG cannot convert these two colour spaces to RGBA, so they are refused with a clear
  // message.
  if (colorspace == TJCS_CMYK || colorspace == TJCS_YCCK) {
    SetError(error, "JPEG: CMYK images are not supported");
    return false;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  // Stopping on warnings turns damaged or truncated data into an error instead of a partly filled
  // picture. The scan limit bounds the work a progressive file with a huge number of scans can
  // cause.
  const int flags = TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;
  // A pitch of 0 means rows of exactly w * 4 bytes, matching the buffer above.
  if (tjDecompress2(tj.get(), data, size, pixels.data(), w, 0, h, TJPF_RGBA, flags) != 0) {
    SetError(error, fmt::format("JPEG: {}", tjGetErrorStr2(tj.get())));
    return false;
  }
  *width = w;
  *height = h;
  *rgba = std::move(pixels);
  return true;
}

bool CheckEncodeInput(std::span<const uint8_t> rgba, int width, int height, std::string* error) {
  if (!ImageSizeAllowed(width, height, error)) return false;
  // Runs after the size check, so both sides are positive here. A longer buffer is accepted and
  // its excess ignored.
  if (rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    SetError(error, "pixel buffer is shorter than the image");
    return false;
  }
  return true;
}

}  // namespace

ImageFileType SniffImageType(std::span<const uint8_t> bytes) {
  if (bytes.size() >= sizeof kPngSignature &&
      std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0)
    return ImageFileType::Png;
  // A JPEG starts with the marker FF D8, and the next marker begins with another FF.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return ImageFileType::Jpeg;
  return ImageFileType::Unknown;
}

bool ImageSizeAllowed(int64_t width, int64_t height, std::string* error) {
  // The product is evaluated only after both sides have passed their own limits, and in 64 bits.
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide ||
      width * height > kMaxImagePixels) {
    SetError(error, fmt::format("image size {}x{} is out of range (1 to {} on a side, at most {} pixels)",
                                width, height, kMaxImageSide, kMaxImagePixels));
    return false;
  }
  return true;
}

bool DecodeImage(std::span<const uint8_t> bytes, int* width, int* height, std::vector<uint8_t>* rgba,
                 std::string* error, ImageFileType* type) {
  const ImageFileType sniffed = SniffImageType(bytes);
  bool ok = false;
  switch (sniffed) {
    case ImageFileType::Png:
      ok = DecodePng(bytes, width, height, rgba, error);
      break;
    case ImageFileType::Jpeg:
      ok = DecodeJpeg(bytes, width, height, rgba, error);
      break;
    case ImageFileType::Unknown:
      SetError(error, bytes.empty() ? "image data is empty" : "image data is neither PNG nor JPEG");
      break;
  }
  // The caller's type is left untouched when decoding fails.
  if (ok && type) *type = sniffed;
  return ok;
}

std::vector<uint8_t> EncodePng(std::span<const uint8_t> rgba, int width, int height, bool keep_alpha,
                               std::string* error) {
  if (!CheckEncodeInput(rgba, width, height, error)) return {};
  const size_t pixel_count = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> rgb;
  const uint8_t* source = rgba.data();
  if (!keep_alpha) {
    rgb.resize(pixel_count * 3);
    // Keeps the first three bytes of each pixel: pixel 1 moves from bytes 4 to 6 to bytes 3 to 5.
    // Colours are not blended with the dropped alpha.
    for (size_t i = 0; i < pixel_count; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    source = rgb.data();
  }
  PngImage png;
  png.image.width = static_cast<png_uint_32>(width);
  png.image.height = static_cast<png_uint_32>(height);
  png.image.format = keep_alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // With no output buffer libpng only reports the size needed; the second call does the writing.
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, source, 0, nullptr)) {
    SetError(error, "PNG: " + png.message());
    return {};
  }
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&png.image, out.data(), &size, 0, source, 0, nullptr)) {
    SetError(error, "PNG: " + png.message());
    return {};
  }
  // Trims the buffer to the size reported by the second call.
  out.resize(size);
  return out;
}

std::vector<uint8_t> EncodeJpeg(std::span<const uint8_t> rgba, int width, int height, int quality,
                                std::string* error) {
  if (!CheckEncodeInput(rgba, width, height, error)) return {};
  TjHandle tj(tjInitCompress());
  if (!tj) {
    SetError(error, "JPEG: cannot start the encoder");
    return {};
  }
  // Brings quality into TurboJPEG's range: 0 becomes 1 and 150 becomes 100.
  quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
  // A null buffer makes TurboJPEG allocate the output itself, and that memory must be released
  // with tjFree.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const int status =
      tjCompress2(tj.get(), rgba.data(), width, 0, height, TJPF_RGBA, &buffer, &size, TJSAMP_420, quality, 0);
  // Takes ownership before the status is checked, so the buffer is freed on failure too.
  std::unique_ptr<unsigned char, TjBufferDeleter> owned(buffer);
  if (status != 0) {
    SetError(error, fmt::format("JPEG: {}", tjGetErrorStr2(tj.get())));
    return {};
  }
  // The bytes are copied because a vector cannot take over memory from TurboJPEG's allocator.
  return std::vector<uint8_t>(buffer, buffer + size);
}

}  // namespace engine
