/*
 * Checks image decoding and encoding against independent programs, so that an error shared by the
 * engine's own encoder and decoder cannot hide. PNGs written by Python must decode exactly and
 * encoded PNGs must read back exactly; JPEG is lossy, so cjpeg and djpeg results are compared
 * within a tolerance. Damaged and oversized files must fail with a reason and leave the outputs as
 * they were. The helpers build a test picture, measure colour differences and turn strings into
 * bytes.
 */
#include "engine/assets/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "support/media_image_peers.h"

namespace engine {
namespace {

using tabla::testing::CjpegFromRgb;
using tabla::testing::DjpegToRgb;
using tabla::testing::PythonBrokenPngs;
using tabla::testing::PythonPngs;
using tabla::testing::PythonReadPng;

// A smooth RGB gradient, which JPEG keeps close to the original.
std::string Gradient(int width, int height) {
  // Both sides must be at least 2, since the steps divide by width - 1 and height - 1. With width
  // 33, x = 16 gives 16 * 255 / 32 = 127, and the last column reaches 255.
  std::string rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rgb += static_cast<char>(x * 255 / (width - 1));
      rgb += static_cast<char>(y * 255 / (height - 1));
      rgb += static_cast<char>(128);
    }
  }
  return rgb;
}

// Mean and largest absolute difference between RGB samples (RGBA when `stride` is 4) and RGB.
void CompareToRgb(const std::vector<uint8_t>& got, int stride, const std::string& rgb, double* mean,
                  int* worst) {
  // The pixel count comes from `rgb`, so `got` must hold at least that many pixels of `stride`
  // bytes. With stride 4 the alpha byte is stepped over and plays no part in the result.
  const size_t pixels = rgb.size() / 3;
  double sum = 0;
  *worst = 0;
  for (size_t i = 0; i < pixels; ++i) {
    for (int c = 0; c < 3; ++c) {
      // The cast matters where char is signed: a sample of 200 would otherwise be read as -56.
      const int d = std::abs(int{got[i * stride + c]} - int{static_cast<uint8_t>(rgb[i * 3 + c])});
      sum += d;
      *worst = std::max(*worst, d);
    }
  }
  *mean = sum / (pixels * 3);
}

// Chars above 127 may be negative; converting them to uint8_t wraps modulo 256 and gives the
// original byte back.
std::vector<uint8_t> ToVector(const std::string& s) {
  return {s.begin(), s.end()};
}

TEST(ImageCodecTest, PngsWrittenByPythonDecodeExactly) {
  const auto images = PythonPngs();
  ASSERT_FALSE(images.empty());
  for (const auto& image : images) {
    SCOPED_TRACE(image.name);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ImageFileType type = ImageFileType::Unknown;
    ASSERT_TRUE(DecodeImage(image.file, &width, &height, &rgba, &error, &type)) << error;
    EXPECT_EQ(type, ImageFileType::Png);
    EXPECT_EQ(width, image.width);
    EXPECT_EQ(height, image.height);
    EXPECT_EQ(rgba, ToVector(image.rgba));
  }
}

TEST(ImageCodecTest, BadImageBytesFailWithAReasonAndTouchNothing) {
  std::vector<std::pair<std::string, std::string>> cases;
  for (const auto& image : PythonBrokenPngs()) cases.emplace_back(image.name, image.file);
  const std::string signature("\x89PNG\r\n\x1a\n", 8);
  // The fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  auto random_bytes = [&rng](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>(rng());
    return s;
  };
  const std::string jpeg = CjpegFromRgb(16, 16, Gradient(16, 16), 90);
  std::string huge_jpeg = jpeg, many_pixels_jpeg = jpeg;
  // FF C0 marks a baseline start-of-frame. The assertion has to come before set_size, which would
  // otherwise index the file from npos.
  const size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // The start-of-frame segment: marker, length (2), precision (1), height (2), width (2).
  auto set_size = [sof](std::string& file, int width, int height) {
    // JPEG stores sizes with the high byte first: 20000 is 0x4E20, written as 4E then 20.
    file[sof + 5] = static_cast<char>(height >> 8), file[sof + 6] = static_cast<char>(height);
    file[sof + 7] = static_cast<char>(width >> 8), file[sof + 8] = static_cast<char>(width);
  };
  // The two edits hit different limits: 20000 is over the longest side allowed, while 9000 by 9000
  // has acceptable sides but too many pixels. The compressed data still belongs to the 16x16
  // picture.
  set_size(huge_jpeg, 20000, 16);
  set_size(many_pixels_jpeg, 9000, 9000);
  cases.insert(cases.end(),
               {
                   {"empty", ""},
                   {"PNG signature only", signature},
                   {"PNG signature and half a header", signature + std::string("\0\0\0\x0dIHDR\0\0", 10)},
                   {"random bytes", random_bytes(4096)},
                   {"random bytes after a PNG signature", signature + random_bytes(4096)},
                   {"random bytes after a JPEG marker", "\xFF\xD8\xFF" + random_bytes(4096)},
                   {"text", "<html>not an image</html>"},
                   {"JPEG start-of-image only", "\xFF\xD8\xFF"},
                   {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2)},
                   {"JPEG 20000 pixels wide", huge_jpeg},
                   {"JPEG of 81 million pixels", many_pixels_jpeg},
               });
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // The outputs start with values that a decoder would not leave by chance, so a partial write
    // before the failure shows up.
    int width = -1, height = -1;
    std::vector<uint8_t> rgba = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(DecodeImage(bytes, &width, &height, &rgba, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(rgba, std::vector<uint8_t>({1, 2, 3}));
  }
}

TEST(ImageCodecTest, SizeLimitsAreCheckedFromTheHeader) {
  std::string error;
  // Both accepted sizes have exactly 67,108,864 pixels. One more column on the side of 16384, or
  // one more row at that width, is refused.
  EXPECT_TRUE(ImageSizeAllowed(16384, 4096, &error));
  EXPECT_TRUE(ImageSizeAllowed(8192, 8192, &error));
  EXPECT_FALSE(ImageSizeAllowed(16385, 1, &error));
  EXPECT_FALSE(ImageSizeAllowed(16384, 4097, &error));
  EXPECT_FALSE(ImageSizeAllowed(0, 10, &error));
  // The reason must quote the refused size, here a width of 0 and a height of 10.
  EXPECT_NE(error.find("0x10"), std::string::npos) << error;
}

TEST(ImageCodecTest, JpegsFromCjpegDecodeCloseToTheSource) {
  struct Case {
    std::string options;
    bool grey;
  };
  // The options go to cjpeg, so the decoder meets baseline, progressive and single-channel files.
  const Case cases[] = {{"", false}, {"-progressive", false}, {"-grayscale", true}};
  const int width = 33, height = 17;  // not multiples of the 8x8 / 16x16 blocks
  const std::string rgb = Gradient(width, height);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const std::string jpeg = CjpegFromRgb(width, height, rgb, 95, c.options);
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    ImageFileType type = ImageFileType::Unknown;
    ASSERT_TRUE(DecodeImage(jpeg, &w, &h, &rgba, &error, &type)) << error;
    EXPECT_EQ(type, ImageFileType::Jpeg);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, height);
    ASSERT_EQ(rgba.size(), size_t{width * height * 4});
    // JPEG carries no alpha, so the decoder has to fill in opaque pixels.
    for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(rgba[i], 255);
    // A grey file has lost the gradient's colours, so it is checked for equal channels and the
    // comparison with the source is skipped.
    if (c.grey) {
      for (size_t i = 0; i < rgba.size(); i += 4) {
        ASSERT_EQ(rgba[i], rgba[i + 1]);
        ASSERT_EQ(rgba[i], rgba[i + 2]);
      }
      continue;
    }
    double mean;
    int worst;
    CompareToRgb(rgba, 4, rgb, &mean, &worst);
    // The mean catches an overall colour shift and the largest difference catches a few badly
    // wrong pixels, such as those in the partial blocks at the edges.
    EXPECT_LT(mean, 2.0);
    EXPECT_LT(worst, 24);
  }
}

TEST(ImageCodecTest, EncodedPngReadsBackInPython) {
  const int width = 13, height = 7;
  std::vector<uint8_t> rgba;
  // The casts wrap the products to a byte, so the 91 pixels vary in all four channels: at i = 40
  // the blue value is 1600 % 256 = 64.
  for (int i = 0; i < width * height; ++i) {
    rgba.insert(rgba.end(), {static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i),
                             static_cast<uint8_t>(i * i), static_cast<uint8_t>(i * 7)});
  }
  for (bool keep_alpha : {true, false}) {
    SCOPED_TRACE(keep_alpha ? "RGBA" : "RGB");
    std::string error;
    const std::vector<uint8_t> png = EncodePng(rgba, width, height, keep_alpha, &error);
    ASSERT_FALSE(png.empty()) << error;
    int w = 0, h = 0, color_type = 0;
    std::string decoded;
    ASSERT_TRUE(PythonReadPng(std::string(png.begin(), png.end()), &w, &h, &color_type, &decoded, &error))
        << error;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    // In PNG, colour type 6 is RGB with alpha and type 2 is plain RGB.
    EXPECT_EQ(color_type, keep_alpha ? 6 : 2);
    std::vector<uint8_t> want = rgba;
    if (!keep_alpha) {
      // The reader returns four channels for both kinds, with a missing alpha read as 255.
      for (size_t i = 3; i < want.size(); i += 4) want[i] = 255;
    }
    EXPECT_EQ(ToVector(decoded), want);
  }
}

TEST(ImageCodecTest, EncodedJpegReadsBackInDjpeg) {
  const int width = 40, height = 24;
  const std::string rgb = Gradient(width, height);
  std::vector<uint8_t> rgba;
  for (size_t i = 0; i < rgb.size(); i += 3)
    rgba.insert(rgba.end(), {uint8_t(rgb[i]), uint8_t(rgb[i + 1]), uint8_t(rgb[i + 2]), 9});
  const std::vector<uint8_t> good = EncodeJpeg(rgba, width, height, 95);
  const std::vector<uint8_t> poor = EncodeJpeg(rgba, width, height, 10);
  ASSERT_FALSE(good.empty());
  // Lower quality must give a smaller file, which shows that the setting reaches the encoder.
  EXPECT_LT(poor.size(), good.size());
  int w = 0, h = 0;
  std::string decoded;
  ASSERT_TRUE(DjpegToRgb(std::string(good.begin(), good.end()), &w, &h, &decoded));
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  double mean;
  int worst;
  // djpeg returns three bytes a pixel, hence stride 3. The alpha of 9 given to the encoder must
  // not have tinted or darkened the colours.
  CompareToRgb(ToVector(decoded), 3, rgb, &mean, &worst);
  EXPECT_LT(mean, 2.0);
  EXPECT_LT(worst, 24);
}

TEST(ImageCodecTest, EncodersRefuseBadInput) {
  const std::vector<uint8_t> rgba(4 * 4 * 4 - 1);  // one byte short of 4x4
  std::string error;
  EXPECT_TRUE(EncodePng(rgba, 4, 4, true, &error).empty());
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_TRUE(EncodeJpeg(rgba, 4, 4, 75, &error).empty());
  EXPECT_FALSE(error.empty());
  // These two calls pass no error string, so the refusal has to work without one.
  EXPECT_TRUE(EncodePng(rgba, 0, 4, true).empty());
  EXPECT_TRUE(EncodeJpeg(rgba, 4, -1, 75).empty());
}

}  // namespace
}  // namespace engine
