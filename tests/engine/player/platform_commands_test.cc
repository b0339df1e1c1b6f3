// The player's commands for the simulated platform.
#include "engine/player/platform_commands.h"

#include <gtest/gtest.h>

#include "engine/device/screen_buffer.h"
#include "engine/java/bridge.h"
#include "engine/java/declarations.h"
#include "engine/render/screen.h"
#include "support/media_image_peers.h"
#include "support/sim_platform.h"

namespace engine {
namespace {

using tabla::testing::SimPlatform;

// Goes through the bridge with a static call without arguments, so the tests see a scripted reply
// or throw as a caller of the bridge would.
java::Value CallCtr(const char* method, java::Type result) {
  java::ClassHandle ctr = java::Bridge::Get().FindClass(java::classes::kTovenkitCtr);
  return java::Bridge::Get().CallStatic(ctr, method, result);
}

TEST(PlatformCommandsTest, JavaRepliesThrowsAndTheirErrors) {
  SimPlatform sim;
  const std::string ctr = java::classes::kTovenkitCtr;
  EXPECT_TRUE(RunPlatformCommand("java reply " + ctr + " getLocale \"JP\""));
  EXPECT_EQ(CallCtr("getLocale", java::Type::String).string(), "JP");
  EXPECT_TRUE(RunPlatformCommand("java throw " + ctr + " getLocale java.io.IOException: no locale"));
  EXPECT_THROW(CallCtr("getLocale", java::Type::String), java::Exception);
  EXPECT_TRUE(RunPlatformCommand("java handles"));
  // After one scripted reply and one scripted throw no handle may still be open, so neither path
  // leaves a reference behind.
  EXPECT_EQ(sim.Messages(LogType::Info).back(), "java handles open=0");
  struct Bad {
    std::string line;
    const char* error;
  };
  // The method name is matched by case: getApiLevel is undeclared, while getAPILevel exists and
  // returns an int, which "3" in quotes is not. A null error asks only that some error is logged.
  const Bad bad[] = {
      {"java reply " + ctr + " getApiLevel 3",
       "java reply: com.nimbrel.tovenkit.TovenkitCtr.getApiLevel is not a declared Java member"},
      {"java reply " + ctr + " getAPILevel \"3\"",
       "java reply com.nimbrel.tovenkit.TovenkitCtr.getAPILevel: a int cannot be \"3\""},
      {"java reply " + ctr + " getAPILevel {", "java reply: the answer is not JSON"},
      {"device dialogAnswer Yes", "device dialogAnswer: the value is not JSON"},
      {"sdk attribution changed [1]", "sdk attribution changed: an attribution record is a JSON object"},
      {"screen load missing.png", nullptr},
  };
  for (const auto& b : bad) {
    // Cleared for each line, so that the count of one below belongs to this command alone.
    sim.logs.clear();
    // True means that the command was recognised, even when it fails; the failure itself goes to
    // the log. The `send` line after the loop is not a platform command and gives false.
    EXPECT_TRUE(RunPlatformCommand(b.line));
    auto errors = sim.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u) << b.line;
    if (b.error) {
      EXPECT_EQ(errors[0], b.error);
    }
  }
  EXPECT_FALSE(RunPlatformCommand("send Tovenkit OnDialogPress Yes"));
}

TEST(PlatformCommandsTest, DeviceFactsDeepLinksAndTheScreen) {
  SimPlatform sim;
  EXPECT_TRUE(RunPlatformCommand(R"(device contact {"name": "Ana"})"));
  EXPECT_EQ(java::Fixture::Global().Fact("contact")["name"], "Ana");
  std::vector<std::string> links;
  // Captures links by reference, so links must outlive every call of the listener.
  auto listener =
      Delegate<void(const std::string&)>::BindCallable([&](const std::string& u) { links.push_back(u); });
  Device::DeepLinkActivated().Add(listener);
  EXPECT_TRUE(RunPlatformCommand("device deeplink tabla://room/7"));
  EXPECT_EQ(links, (std::vector<std::string>{"tabla://room/7"}));
  EXPECT_EQ(Device::absoluteURL(), "tabla://room/7");

  auto pngs = tabla::testing::PythonPngs();
  const auto& png = pngs.front();
  // The screen takes the image's size so that pixels map one to one, without scaling.
  engine::Screen::SetResolution(png.width, png.height);
  // The command names only shown.png, so a relative path is looked up under app in the
  // simulation's directory.
  tabla::testing::WriteFile(sim.dir / "app/shown.png", png.file);
  EXPECT_TRUE(RunPlatformCommand("screen load shown.png"));
  EXPECT_TRUE(sim.Messages(LogType::Error).empty());
  // The image's first pixel is the screen's top-left: the top row counted from the bottom.
  Color32 c = ScreenBuffer::Main().Pixel(0, png.height - 1);
  // The casts keep a byte such as 0xC8 at 200 where a signed char would give -56. Alpha is not
  // compared.
  EXPECT_EQ((std::vector<int>{c.r, c.g, c.b}),
            (std::vector<int>{uint8_t(png.rgba[0]), uint8_t(png.rgba[1]), uint8_t(png.rgba[2])}));
}

}  // namespace
}  // namespace engine
