// The player as a user runs it: a child process with arguments, standard input and exit status.
#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace {

using tabla::testing::RunCommand;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;

// Runs the player binary through a shell and judges it by exit status and by text in its output. A
// test first lays out an app folder, settings.json and usually a scene under Scenes, then calls
// Run, which turns the test's input into a file and builds the command line around the test's
// temporary folder. Output and errors come back as one string, so a check can look for a log line
// and an error message in the same way.
const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

class PlayerTest : public ::testing::Test {
 protected:
  // Runs the player with `args` and `input` on standard input; returns the exit status and fills *out
  // with what it wrote (standard output and error).
  int Run(const std::string& args, const std::string& input, std::string* out) {
    // The input is a file, so the player meets the end of it after the last line; an empty string
    // means it ends at once.
    WriteFile(dir / "stdin.txt", input);
    std::string cmd = kPlayer + " --data " + (dir / "data").string() + " --cache " +
                      (dir / "cache").string() + " " + args + " < " + (dir / "stdin.txt").string() + " 2>&1";
    return RunCommand(cmd, out);
  }
  TempDir dir;
};

TEST_F(PlayerTest, RunsTheFramesAsked) {
  WriteFile(dir / "app/settings.json", "{}");
  WriteFile(dir / "app/Scenes/Init.scene",
            R"({"objects": [{"name": "Beat", "components": [{"$type": "Heartbeat", "message": "beat"}]}]})");
  std::string out;
  // 95 frames must be enough for the third beat and too few for the fourth, so the two checks
  // below catch a run that is too short as well as one that is too long.
  EXPECT_EQ(Run("--app " + (dir / "app").string() + " --virtual-clock --frames 95 --log-all", "", &out), 0);
  EXPECT_NE(out.find("[info] beat 3"), std::string::npos) << out;
  EXPECT_EQ(out.find("beat 4"), std::string::npos) << out;
}

TEST_F(PlayerTest, CommandsOnStandardInput) {
  // Names the first scene explicitly; without this setting the player looks for 'Init', as the "no
  // first scene" case below relies on.
  WriteFile(dir / "app/settings.json", R"({"player": {"firstScene": "Main"}})");
  WriteFile(dir / "app/Scenes/Main.scene",
            R"({"objects": [{"name": "Beat", "components": [{"$type": "Heartbeat", "interval": 0.1}]}]})");
  std::string out;
  // Commands are read as they come; "quit" ends the run although no frame limit is given.
  EXPECT_EQ(Run("--app " + (dir / "app").string() + " --log-all",
                "key a\nfrobnicate\nsend Beat Nope x\nquit\n", &out),
            0);
  // A bad command is reported without ending the run: the send after it is still answered, and the
  // status stays 0.
  EXPECT_NE(out.find("player: unknown command 'frobnicate'"), std::string::npos) << out;
  EXPECT_NE(out.find("Message Nope to 'Beat' has no receiver"), std::string::npos) << out;
}

TEST_F(PlayerTest, BrokenAppFoldersFailWithAClearMessage) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"missing folder", [](const std::filesystem::path&) {}, 1, "does not exist"},
      {"bad settings",
       [](const std::filesystem::path& app) { WriteFile(app / "settings.json", "{\"player\": "); }, 1,
       "settings.json: not valid JSON"},
      {"wrong setting type",
       [](const std::filesystem::path& app) {
         // Valid JSON with a number where a name belongs; the message has to give the setting's
         // dotted path.
         WriteFile(app / "settings.json", R"({"player": {"firstScene": 3}})");
       },
       1, "player.firstScene"},
      {"no first scene", [](const std::filesystem::path& app) { WriteFile(app / "settings.json", "{}"); }, 1,
       "Scene 'Init' couldn't be loaded"},
      {"broken scene",
       [](const std::filesystem::path& app) { WriteFile(app / "Scenes/Init.scene", "[1, 2"); }, 1,
       "Scene 'Init': not valid JSON"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A new folder for each case, app0 to app4, so files of one case can't repair or break the
    // next.
    auto app = dir / ("app" + std::to_string(n++));
    c.make(app);
    std::string out;
    EXPECT_EQ(Run("--app " + app.string() + " --frames 1 --virtual-clock", "", &out), c.status) << c.name;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.name << ": " << out;
  }
  std::string out;
  // A bad argument gives status 2, apart from the 1 of a broken app folder.
  EXPECT_EQ(Run("--frames many", "", &out), 2);
  EXPECT_NE(out.find("--frames needs a whole number"), std::string::npos) << out;
}

}  // namespace
