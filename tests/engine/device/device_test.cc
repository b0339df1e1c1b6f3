// The simulated device: deep links it accepts, permissions, and the screen's pixels as reads and
// blits see them.
#include "engine/device/device.h"

#include <gtest/gtest.h>

#include "engine/assets/texture.h"
#include "engine/device/screen_buffer.h"
#include "engine/render/screen.h"
#include "support/sim_platform.h"

namespace engine {
namespace {

using tabla::testing::SimPlatform;

TEST(DeviceTest, DeepLinksMustBeShortCleanUtf8WithAScheme) {
  struct Case {
    std::string url;
    const char* reason;  // null: accepted
  };
  const Case cases[] = {
      {"tabla://room/7", nullptr},
      {"https://example.com/a?b=c#d", nullptr},
      {"x-y.z+w:opaque", nullptr},
      {"tabla://caf\xc3\xa9", nullptr},
      {"", "it is empty"},
      {"room/7", "it does not start with a URI scheme"},
      {"7tabla://room", "it does not start with a URI scheme"},
      {"tabla://a\nb", "it holds a control character"},
      {"tabla://a\xc2\x85", "it holds a control character"},
      {"tabla://\xc3", "it is not valid UTF-8"},
      {"tabla://\xc0\xaf", "it is not valid UTF-8"},
      {"tabla://\xed\xa0\x80", "it is not valid UTF-8"},
      {"tabla://" + std::string(8192 - 8, 'a'), nullptr},
      {"tabla://" + std::string(8192 - 7, 'a'), "it is 8193 bytes long (at most 8192)"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_EQ(IsAcceptableDeepLink(c.url, &reason), c.reason == nullptr) << c.url.substr(0, 40);
    if (c.reason) {
      EXPECT_EQ(reason, c.reason);
    }
  }
}

TEST(DeviceTest, PermissionsAreATableThatRequestsGrantUnlessTheDeviceSaysNo) {
  SimPlatform sim;
  EXPECT_TRUE(Device::HasUserAuthorizedPermission("android.permission.INTERNET"));
  EXPECT_FALSE(Device::HasUserAuthorizedPermission("android.permission.CAMERA"));
  Device::RequestUserPermission("android.permission.CAMERA");
  EXPECT_TRUE(Device::HasUserAuthorizedPermission("android.permission.CAMERA"));
  java::Fixture::Global().SetFact("grantOnRequest", false);
  Device::RequestUserPermission("android.permission.RECORD_AUDIO");
  EXPECT_FALSE(Device::HasUserAuthorizedPermission("android.permission.RECORD_AUDIO"));
  EXPECT_EQ(sim.Journal("device").size(), 2u);
  EXPECT_EQ(sim.Journal("device")[1]["return"]["value"], false);
}

TEST(DeviceTest, ReadPixelsTurnsTheBottomUpScreenIntoTopDownTexturesInPlace) {
  SimPlatform sim;
  engine::Screen::SetResolution(4, 3);
  ScreenBuffer& screen = ScreenBuffer::Main();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) screen.SetPixel(x, y, Color32(uint8_t(x), uint8_t(y), 0, 255));
  Texture2D target(3, 3, TextureFormat::RGBA32);
  // Screen rows 1..2, columns 1..2, into the target's bottom-left corner moved one to the right.
  ReadPixels(target, Rect(1, 1, 2, 2), 1, 0);
  auto at = [&](int x, int row_from_top) {
    Color32 c = target.GetPixels32()[row_from_top * 3 + x];
    return std::vector<int>{c.r, c.g, c.a};
  };
  EXPECT_EQ(at(1, 2), (std::vector<int>{1, 1, 255}));  // bottom row of the target: screen row 1
  EXPECT_EQ(at(2, 1), (std::vector<int>{2, 2, 255}));
  EXPECT_EQ(at(0, 2), (std::vector<int>{0, 0, 0}));  // left of the copy: untouched
  EXPECT_EQ(at(1, 0), (std::vector<int>{0, 0, 0}));  // above it: untouched
  // A rectangle reaching past the screen copies what lies inside.
  Texture2D whole(4, 3);
  ReadPixels(whole, Rect(-1, 0, 6, 3), -1, 0);
  EXPECT_EQ(whole.GetPixels32()[0], Color32(0, 2, 0, 255));  // top-left: screen (0, 2)
}

TEST(DeviceTest, BlitScalesBilinearlyWithTheTexturesTopOnTheTargetsTop) {
  SimPlatform sim;
  Texture2D source(2, 2, TextureFormat::RGBA32);
  source.wrapMode = TextureWrapMode::Clamp;
  source.SetPixel(0, 0, Color(1, 0, 0, 1));  // top-left red
  source.SetPixel(1, 0, Color(1, 0, 0, 1));
  source.SetPixel(0, 1, Color(0, 0, 1, 1));  // bottom blue
  source.SetPixel(1, 1, Color(0, 0, 1, 1));
  RenderTexture target(4, 4, 0);
  Graphics::Blit(source, target);
  EXPECT_EQ(target.buffer().Pixel(0, 3), Color32(255, 0, 0, 255));  // the target's top row
  EXPECT_EQ(target.buffer().Pixel(0, 0), Color32(0, 0, 255, 255));
  Color32 middle = target.buffer().Pixel(0, 2);  // between: a blend, more red than blue
  EXPECT_GT(middle.r, middle.b);
  EXPECT_GT(middle.b, 0);
}

}  // namespace
}  // namespace engine
