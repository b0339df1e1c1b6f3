// The demo's UI events, keyed group animation and real-time clip through the player, as a user
// drives it: a click by path, a key, and the UI dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::TempDir;

const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

class UiEventsPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(TABLA_SOURCE_DIR) + "/examples/demo", app,
                          std::filesystem::copy_options::recursive);
  }
  std::string Run(const std::string& feed) {
    const std::string out = (dir / "out.txt").string();
    const std::string cmd = "(" + feed + ") | " + kPlayer + " --app " + app.string() + " --data " +
                            (dir / "data").string() + " --cache " + (dir / "cache").string() +
                            " --platform desktop --virtual-clock --seconds 900 --log-all > " + out + " 2>&1";
    EXPECT_EQ(RunCommand(cmd), 0);
    return ReadFile(dir / "out.txt");
  }
  // Waits (at most 30 s) until the output has `text`, then sends `line`.
  std::string After(const std::string& text, const std::string& line) const {
    return "for i in $(seq 300); do grep -qF '" + text + "' " + (dir / "out.txt").string() +
           " 2>/dev/null && break; sleep 0.1; done; echo '" + line + "'";
  }
  // The screen rectangle of every node of the dumps, by path, the later dumps winning.
  static std::vector<std::map<std::string, nlohmann::json>> Dumps(const std::string& out) {
    std::vector<std::map<std::string, nlohmann::json>> dumps;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("{\"drawCalls\"", 0) != 0) continue;
      auto& nodes = dumps.emplace_back();
      const nlohmann::json dump = nlohmann::json::parse(line);
      for (auto& node : dump["nodes"])
        if (node.contains("screenRect")) nodes[node["path"]] = node["screenRect"];
    }
    return dumps;
  }
  static float Width(const nlohmann::json& rect) { return rect[2].get<float>() - rect[0].get<float>(); }

  TempDir dir;
  std::filesystem::path app = dir / "demo";
};

TEST_F(UiEventsPlayerTest, ClickGroupAnimationAndARealTimeClipWhileTheGameIsPaused) {
  const std::string out =
      Run(After("demo ui: the six icons pop for", "ui dump UIRoot/UIEventsDemo") + "; " +
          "sleep 1; echo 'ui click UIRoot/UIEventsDemo/Button'; " +
          After("demo LuaAPI.UI.OnEvent", "ui dump UIRoot/UIEventsDemo") + "; " +
          // A drag from the button's centre: it starts 60 px to the right.
          "echo 'ui press 960 165'; echo 'ui move 1020 165'; echo 'ui release 1020 165'; " +
          After("demo ui: drag started", "key t") + "; " +
          After("demo ui: time scale 0", "ui dump UIRoot/UIEventsDemo") +
          "; sleep 1; echo 'ui dump UIRoot/UIEventsDemo'; " +
          After("demo ui: Show finished in real time", "quit"));
  std::smatch id;
  ASSERT_TRUE(std::regex_search(out, id, std::regex("onClick on UIEventsDemo/Button has id (\\d+)"))) << out;
  EXPECT_NE(out.find("demo LuaAPI.UI.OnEvent " + id[1].str()), std::string::npos) << out;
  EXPECT_NE(out.find("demo ui: the six icons pop for 1.25 s"), std::string::npos) << out;
  // The world point under the touch: 540 pixels a world unit about the screen's centre.
  EXPECT_NE(out.find("demo ui: drag started on Button at 0.1111, -0.6944"), std::string::npos) << out;

  // The demo's UI root shows 720 units on the 1080-pixel screen: 1.5 pixels a unit.
  const auto dumps = Dumps(out);
  ASSERT_EQ(dumps.size(), 4u) << out;
  for (int i = 1; i <= 6; ++i) {
    SCOPED_TRACE(i);
    const std::string icon = "UIRoot/UIEventsDemo/Icons/Icon" + std::to_string(i);
    EXPECT_NEAR(Width(dumps[1].at(icon)), 60 * 1.5f * 1.5f, 0.01) << out;  // 60 units popped to scale 1.5
  }
  const std::string show = "UIRoot/UIEventsDemo/ShowPanel", slider = "UIRoot/UIEventsDemo/Slider";
  // Paused: the clip ends 100 units above the screen's centre in real time; the slider's tween stands.
  const auto& shown = dumps[3].at(show);
  EXPECT_NEAR((shown[1].get<float>() + shown[3].get<float>()) / 2, 540 + 150, 0.01) << out;
  EXPECT_EQ(dumps[3].at(slider), dumps[2].at(slider)) << out;
}

}  // namespace
