/*
 * Checks the texture class: its size limits and defaults, pixel access, storage formats, sampling,
 * and loading and encoding of image files. Pixels are stored row by row from the top, so pixel (x,
 * y) is at index y * width + x. The format decides which channels survive a write and how raw
 * bytes are laid out, while GetPixels32 gives RGBA colours whatever the format. Refused calls must
 * leave the texture as it was. File contents are checked with Python's PNGs and with cjpeg and
 * djpeg.
 */
#include "engine/assets/texture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "support/media_image_peers.h"

namespace engine {
namespace {

using tabla::testing::CjpegFromRgb;
using tabla::testing::DjpegToRgb;
using tabla::testing::PythonPngs;
using tabla::testing::PythonReadPng;

// Several tests provoke failures on purpose, so logging to stderr is turned off for them and the
// log is reset afterwards.
class TextureTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrSink(false); }
  void TearDown() override { Log::Reset(); }
};

std::string AsString(const std::vector<uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Compares with a tolerance, since channels kept as bytes come back as floating-point fractions.
void ExpectColor(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-6f);
  EXPECT_NEAR(got.g, want.g, 1e-6f);
  EXPECT_NEAR(got.b, want.b, 1e-6f);
  EXPECT_NEAR(got.a, want.a, 1e-6f);
}

TEST_F(TextureTest, NewTextureHasItsSizeAndEngineDefaults) {
  auto texture = std::make_shared<Texture2D>(256, 64, TextureFormat::RGBA32, true);
  EXPECT_EQ(texture->type_name(), "Texture2D");
  EXPECT_EQ(texture->width(), 256);
  EXPECT_EQ(texture->height(), 64);
  EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
  // The levels halve the longer side down to 1: 256, 128, 64, 32, 16, 8, 4, 2, 1 make nine.
  EXPECT_EQ(texture->mipmapCount(), 9);
  EXPECT_EQ(Texture2D(256, 64).mipmapCount(), 1);
  EXPECT_EQ(texture->filterMode, FilterMode::Bilinear);
  EXPECT_EQ(texture->wrapMode, TextureWrapMode::Repeat);
  EXPECT_EQ(texture->anisoLevel, 1);
  EXPECT_EQ(texture->GetPixels32().size(), 256u * 64u);
  EXPECT_EQ(texture->GetPixels32()[100], Color32(0, 0, 0, 0));
  EXPECT_TRUE(texture->texelSize() == Vector2(1.0f / 256, 1.0f / 64));
  // The handle only watches the texture; releasing the last shared pointer ends it.
  Handle<Texture2D> handle(texture.get());
  EXPECT_TRUE(handle.alive());
  texture.reset();
  EXPECT_FALSE(handle.alive());
}

TEST_F(TextureTest, OutOfRangeSizesAreRefused) {
  // 9000 by 9000 has acceptable sides but 81 million pixels, so it fails on the total.
  const std::pair<int, int> sizes[] = {{0, 10}, {10, -1}, {16385, 1}, {9000, 9000}};
  for (const auto& [width, height] : sizes) {
    EXPECT_EQ(Texture2D::Create(width, height), nullptr) << width << "x" << height;
    // A constructor can't return null as Create does, so a refused size gives an empty 0 by 0
    // texture, on which reads, writes and encoding must still work.
    Texture2D texture(width, height);
    EXPECT_EQ(texture.width(), 0);
    EXPECT_EQ(texture.GetPixels32().size(), 0u);
    ExpectColor(texture.GetPixel(0, 0), Color::clear);
    texture.SetPixel(0, 0, Color::red);  // nothing to write, no crash
    EXPECT_TRUE(texture.EncodeToPNG().empty());
  }
  ASSERT_NE(Texture2D::Create(16384, 16), nullptr);
  auto texture = Texture2D::Create(4, 4);
  // The refused size must leave the old one in place.
  EXPECT_FALSE(texture->Reinitialize(20000, 1));
  EXPECT_EQ(texture->width(), 4);
  EXPECT_TRUE(texture->Reinitialize(3, 2, TextureFormat::RGB24, false));
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->format(), TextureFormat::RGB24);
  // RGB24 holds no alpha, so its blank pixels read as opaque black, where those of RGBA32 are
  // transparent.
  EXPECT_EQ(texture->GetPixels32()[0], Color32(0, 0, 0, 255));
}

TEST_F(TextureTest, RowZeroIsTheTopRowOfEncodedFiles) {
  Texture2D texture(3, 2);
  texture.SetPixel(0, 0, Color::red);     // top left
  texture.SetPixel(2, 1, Color::blue);    // bottom right
  texture.SetPixel(3, 0, Color::green);   // outside: ignored
  texture.SetPixel(-1, 0, Color::green);  // outside: ignored
  EXPECT_EQ(texture.GetPixels32()[0], Color32(255, 0, 0, 255));
  // Pixel (2, 1) of a texture three wide is at 1 * 3 + 2 = 5, and so at byte 5 * 4 = 20 of the
  // decoded file.
  EXPECT_EQ(texture.GetPixels32()[5], Color32(0, 0, 255, 255));
  int w, h, color_type;
  std::string rgba, error;
  ASSERT_TRUE(PythonReadPng(AsString(texture.EncodeToPNG()), &w, &h, &color_type, &rgba, &error)) << error;
  // The lengths are given because these strings contain zero bytes.
  EXPECT_EQ(rgba.substr(0, 4), std::string("\xFF\0\0\xFF", 4));
  EXPECT_EQ(rgba.substr(20, 4), std::string("\0\0\xFF\xFF", 4));
  EXPECT_EQ(rgba.substr(4, 4), std::string(4, '\0'));
}

TEST_F(TextureTest, FormatDecidesWhatIsKeptAndTheRawLayout) {
  struct Case {
    TextureFormat format;
    Color32 kept;
    std::vector<uint8_t> raw;
  };
  const Color32 written(10, 20, 30, 40);
  // `kept` is what reads back after writing (10, 20, 30, 40), and `raw` is one pixel's bytes in
  // the format's own order. Lost channels get fixed values: R8 reads 0 for green and blue, Alpha8
  // reads 255 for the colours, and a missing alpha is 255.
  const Case cases[] = {
      {TextureFormat::RGBA32, {10, 20, 30, 40}, {10, 20, 30, 40}},
      {TextureFormat::ARGB32, {10, 20, 30, 40}, {40, 10, 20, 30}},
      {TextureFormat::BGRA32, {10, 20, 30, 40}, {30, 20, 10, 40}},
      {TextureFormat::RGB24, {10, 20, 30, 255}, {10, 20, 30}},
      {TextureFormat::R8, {10, 0, 0, 255}, {10}},
      {TextureFormat::Alpha8, {255, 255, 255, 40}, {40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TextureFormatName(c.format));
    Texture2D texture(2, 1, c.format);
    ASSERT_TRUE(texture.SetPixels32(std::vector<Color32>{written, written}));
    EXPECT_EQ(texture.GetPixels32()[1], c.kept);
    // The texture has two equal pixels, so the expected bytes are one pixel's bytes twice.
    std::vector<uint8_t> raw = c.raw;
    raw.insert(raw.end(), c.raw.begin(), c.raw.end());
    EXPECT_EQ(texture.GetRawTextureData(), raw);
    EXPECT_EQ(static_cast<int>(raw.size()), 2 * BytesPerPixel(c.format));

    Texture2D loaded(2, 1, c.format);
    ASSERT_TRUE(loaded.LoadRawTextureData(raw));
    EXPECT_EQ(loaded.GetPixels32(), texture.GetPixels32());
    // One byte too few has to be refused.
    raw.pop_back();
    EXPECT_FALSE(loaded.LoadRawTextureData(raw));
  }
}

TEST_F(TextureTest, WrapModesPickThePixelOutside) {
  struct Case {
    TextureWrapMode mode;
    std::vector<int> picked;  // for x = -5 .. 8
  };
  // With four columns, x = -5 repeats to 3. Mirror reflects with the edge pixel doubled: -1 gives
  // 0, -4 gives 3, and 4 gives 3. MirrorOnce reflects on the left alone and holds the last column
  // on the right.
  const Case cases[] = {
      {TextureWrapMode::Repeat, {3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0}},
      {TextureWrapMode::Clamp, {0, 0, 0, 0, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3}},
      {TextureWrapMode::Mirror, {3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 2, 1, 0, 0}},
      {TextureWrapMode::MirrorOnce, {3, 3, 2, 1, 0, 0, 1, 2, 3, 3, 3, 3, 3, 3}},
  };
  Texture2D texture(4, 1);
  // Each pixel stores its own column number in red, so a colour read back tells which pixel was
  // picked.
  for (int x = 0; x < 4; ++x) texture.SetPixel(x, 0, Color32(static_cast<uint8_t>(x), 0, 0, 255));
  for (const auto& c : cases) {
    texture.wrapMode = c.mode;
    std::vector<int> picked;
    for (int x = -5; x <= 8; ++x) picked.push_back(Mathf::RoundToInt(texture.GetPixel(x, 0).r * 255));
    EXPECT_EQ(picked, c.picked) << "mode " << static_cast<int>(c.mode);
    EXPECT_EQ(Mathf::RoundToInt(texture.GetPixel(2, 7).r * 255), 2);  // y wraps as well
  }
  texture.wrapMode = TextureWrapMode::Repeat;
  // INT_MIN is a multiple of 4, so it repeats to column 0. The extreme values also show up
  // wrapping arithmetic that would overflow.
  EXPECT_EQ(Mathf::RoundToInt(texture.GetPixel(INT_MIN, INT_MAX).r * 255), 0);
}

TEST_F(TextureTest, BilinearSamplingBlendsNeighbours) {
  Texture2D texture(2, 1);
  texture.SetPixel(0, 0, Color::black);
  texture.SetPixel(1, 0, Color::white);
  texture.wrapMode = TextureWrapMode::Clamp;
  // A coordinate u falls at u * 2 - 0.5 in columns: 0.25 is exactly column 0, 0.5 is halfway, and
  // 0.375 is a quarter of the way to white. At 0 the position is -0.5, where Clamp blends black
  // with itself.
  EXPECT_NEAR(texture.GetPixelBilinear(0.25f, 0.5f).r, 0.0f, 1e-6f);  // texel centre
  EXPECT_NEAR(texture.GetPixelBilinear(0.5f, 0.5f).r, 0.5f, 1e-6f);
  EXPECT_NEAR(texture.GetPixelBilinear(0.375f, 0.5f).r, 0.25f, 1e-6f);
  EXPECT_NEAR(texture.GetPixelBilinear(0.0f, 0.5f).r, 0.0f, 1e-6f);
  texture.wrapMode = TextureWrapMode::Repeat;
  EXPECT_NEAR(texture.GetPixelBilinear(0.0f, 0.5f).r, 0.5f, 1e-6f);  // blends with the far edge
  // Far-off and NaN coordinates still land on a pixel.
  EXPECT_TRUE(std::isfinite(texture.GetPixelBilinear(1e30f, -1e30f).r));
  EXPECT_TRUE(std::isfinite(texture.GetPixelBilinear(std::nanf(""), 0.5f).r));
}

TEST_F(TextureTest, BilinearSamplingInsideBlendsFourNeighboursWhateverTheWrapMode) {
  Texture2D texture(2, 2);
  // Top row black and red, bottom row green and white. Blue appears in the white pixel alone, so
  // it shows that pixel's weight.
  ASSERT_TRUE(texture.SetPixels32(std::vector<Color32>{{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}}));
  for (TextureWrapMode mode : {TextureWrapMode::Repeat, TextureWrapMode::Clamp, TextureWrapMode::Mirror}) {
    // Both sample points lie between the four pixel centres, so no neighbour is outside and the
    // mode must make no difference.
    texture.wrapMode = mode;
    const Color middle = texture.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(middle.r, 0.5f, 1e-6f);
    EXPECT_NEAR(middle.g, 0.5f, 1e-6f);
    EXPECT_NEAR(middle.b, 0.25f, 1e-6f);
    // The position is 0.375 * 2 - 0.5 = 0.25 across and 0.625 * 2 - 0.5 = 0.75 down. White's
    // weight, and so blue, is 0.25 * 0.75 = 0.1875.
    const Color off = texture.GetPixelBilinear(0.375f, 0.625f);  // a quarter across, three quarters down
    EXPECT_NEAR(off.r, 0.25f, 1e-6f);
    EXPECT_NEAR(off.g, 0.75f, 1e-6f);
    EXPECT_NEAR(off.b, 0.1875f, 1e-6f);
    EXPECT_NEAR(off.a, 1.0f, 1e-6f);
  }
}

TEST_F(TextureTest, BulkAndBlockPixelAccess) {
  Texture2D texture(4, 3);
  std::vector<Color32> pixels(12, Color32(1, 2, 3, 4));
  // The texture needs exactly 4 * 3 = 12 pixels; both one fewer and one more are refused, and
  // nothing is written.
  EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(11)));
  EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(13)));
  EXPECT_EQ(texture.GetPixels32()[0], Color32(0, 0, 0, 0));
  ASSERT_TRUE(texture.SetPixels32(pixels));
  const std::vector<Color32> block = {{9, 9, 9, 9}, {8, 8, 8, 8}, {7, 7, 7, 7}, {6, 6, 6, 6}};
  ASSERT_TRUE(texture.SetPixels32(2, 1, 2, 2, block));
  // The block starts at column 2 of row 1, index 6, and its last pixel is at index 11. Index 5,
  // just left of it, must keep its old value.
  EXPECT_EQ(texture.GetPixels32()[1 * 4 + 2], block[0]);
  EXPECT_EQ(texture.GetPixels32()[2 * 4 + 3], block[3]);
  EXPECT_EQ(texture.GetPixels32()[1 * 4 + 1], pixels[0]);
  EXPECT_FALSE(texture.SetPixels32(3, 1, 2, 2, block));  // sticks out on the right
  EXPECT_FALSE(texture.SetPixels32(2, 1, 2, 1, block));  // count is not the block's size
  const std::vector<Color> read = texture.GetPixels(2, 1, 2, 2);
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(Color32(read[1]), block[1]);
  // A block five wide does not fit in four columns, so the read returns nothing and not a cut-down
  // block.
  EXPECT_TRUE(texture.GetPixels(0, 0, 5, 1).empty());
  ASSERT_TRUE(texture.SetPixels(std::vector<Color>(12, Color::cyan)));
  EXPECT_EQ(texture.GetPixels32()[11], Color32(0, 255, 255, 255));
  ExpectColor(texture.GetPixels()[3], Color::cyan);
}

TEST_F(TextureTest, LoadImageTakesTheImagesSizeAndPixels) {
  for (const auto& image : PythonPngs()) {
    SCOPED_TRACE(image.name);
    // Starts with another size and a format without alpha, so the checks show that loading
    // replaces both.
    Texture2D texture(2, 2, TextureFormat::RGB24);
    std::string error;
    ASSERT_TRUE(texture.LoadImage(image.file, &error)) << error;
    EXPECT_EQ(texture.width(), image.width);
    EXPECT_EQ(texture.height(), image.height);
    EXPECT_EQ(texture.format(), TextureFormat::ARGB32);
    const auto& pixels = texture.GetPixels32();
    ASSERT_EQ(pixels.size() * 4, image.rgba.size());
    // Color32 is compared as four bytes in the order r, g, b, a. This holds although the format is
    // ARGB32, whose order matters for the raw data.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(pixels.data()), image.rgba.size()), image.rgba);
  }
  Texture2D rgba(1, 1, TextureFormat::RGBA32);
  ASSERT_TRUE(rgba.LoadImage(PythonPngs()[0].file));
  EXPECT_EQ(rgba.format(), TextureFormat::RGBA32);  // a 32-bit format is kept

  std::string rgb;
  for (int i = 0; i < 24 * 10; ++i) rgb += std::string{char(i), char(100), char(200)};
  Texture2D from_jpeg(1, 1, TextureFormat::RGBA32);
  ASSERT_TRUE(from_jpeg.LoadImage(CjpegFromRgb(24, 10, rgb, 90)));
  // JPEG has no alpha, so even a 32-bit texture becomes RGB24.
  EXPECT_EQ(from_jpeg.format(), TextureFormat::RGB24);
  EXPECT_EQ(from_jpeg.width(), 24);
  EXPECT_EQ(from_jpeg.height(), 10);
}

TEST_F(TextureTest, FailedLoadLeavesTheTextureAsItWas) {
  // A successful load would replace R8, so the format shows whether a failed one changed anything.
  Texture2D texture(3, 2, TextureFormat::R8);
  texture.SetPixel(1, 1, Color::red);
  const std::vector<Color32> before = texture.GetPixels32();
  const std::string png = PythonPngs()[0].file;
  // Empty input, a PNG that has lost its last 30 bytes, and a file of another type.
  for (const std::string& bytes :
       {std::string(), png.substr(0, png.size() - 30), std::string("GIF89a....")}) {
    std::string error;
    EXPECT_FALSE(texture.LoadImage(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.height(), 2);
    EXPECT_EQ(texture.format(), TextureFormat::R8);
    EXPECT_EQ(texture.GetPixels32(), before);
  }
}

TEST_F(TextureTest, EncodeRoundTrips) {
  Texture2D texture(5, 4);
  // The products stay below 256, the largest being 200. The first row and column have alpha 0, so
  // the round trip also checks that fully transparent pixels keep their colour.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x)
      texture.SetPixel(x, y, Color32(uint8_t(x * 50), uint8_t(y * 60), 77, uint8_t(x * y * 12)));
  }
  Texture2D reloaded(1, 1);
  ASSERT_TRUE(reloaded.LoadImage(texture.EncodeToPNG()));
  EXPECT_EQ(reloaded.GetPixels32(), texture.GetPixels32());

  Texture2D opaque(5, 4, TextureFormat::RGB24);
  // RGB24 drops the alpha, so the encoder writes colour type 2, and both sides of the comparison
  // below read 255 for it.
  ASSERT_TRUE(opaque.SetPixels32(texture.GetPixels32()));
  int w, h, color_type;
  std::string rgba, error;
  ASSERT_TRUE(PythonReadPng(AsString(opaque.EncodeToPNG()), &w, &h, &color_type, &rgba, &error)) << error;
  EXPECT_EQ(color_type, 2);
  EXPECT_EQ(rgba, std::string(reinterpret_cast<const char*>(opaque.GetPixels32().data()), rgba.size()));

  std::string rgb;
  ASSERT_TRUE(DjpegToRgb(AsString(texture.EncodeToJPG()), &w, &h, &rgb));
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  // Quality 100 must give a larger file than quality 1.
  EXPECT_GT(texture.EncodeToJPG(100).size(), texture.EncodeToJPG(1).size());
  EXPECT_FALSE(texture.EncodeToJPG(-20).empty());  // quality clamped
}

}  // namespace
}  // namespace engine
