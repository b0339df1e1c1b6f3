// The host as a user runs it: the player on a copy of the demo app, as a child process.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using tabla::testing::ChildProcess;
using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;

const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

class HostPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(TABLA_SOURCE_DIR) + "/examples/demo", app,
                          std::filesystem::copy_options::recursive);
  }
  // Runs the player on the copy with `args`; `feed` is a shell command whose output is the player's
  // standard input. Returns the exit status; *out gets what the player wrote.
  int Run(const std::string& args, const std::string& feed, std::string* out) {
    std::filesystem::remove(dir / "out.txt");  // the feed must not read an earlier run's output
    const std::string cmd = "(" + feed + ") | " + kPlayer + " --app " + app.string() + " --data " +
                            (dir / "data").string() + " --cache " + (dir / "cache").string() + " " + args +
                            " > " + (dir / "out.txt").string() + " 2>&1";
    const int status = RunCommand(cmd);
    *out = ReadFile(dir / "out.txt");
    return status;
  }
  static bool Has(const std::string& out, const std::string& text) {
    return out.find(text) != std::string::npos;
  }
  // A feed that waits (at most 30 s) until the player has written `text`, then sends `line`.
  std::string After(const std::string& text, const std::string& line) const {
    return "for i in $(seq 300); do grep -qF '" + text + "' " + (dir / "out.txt").string() +
           " 2>/dev/null && break; sleep 0.1; done; echo " + line;
  }

  TempDir dir;
  std::filesystem::path app = dir / "demo";
};

TEST_F(HostPlayerTest, TheDemoStartsTheHostAndKeepsItsDataOnTheSameBuild) {
  const std::string args = "--platform desktop --virtual-clock --frames 100 --log-all";
  std::string out;
  ASSERT_EQ(Run(args, "true", &out), 0) << out;
  for (const char* line : {"FSMState change AppStartup --> AppUpdate", "FSMState change AppUpdate --> AppRun",
                           "游戏开始运行", "demo Main: scripts started (start 1 since the last wipe)",
                           "demo LuaAPI.Tcp.OnStart", "demo GameUpdate 30 ", "demo GameUpdate 60 "})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  EXPECT_FALSE(Has(out, "[error]")) << out;

  ASSERT_EQ(Run(args, "true", &out), 0);
  EXPECT_TRUE(Has(out, "(start 2 since the last wipe)")) << out;

  WriteFile(app / "StreamingAssets/AppVersion.txt", R"({"timestamp": "1767168000"})");
  ASSERT_EQ(Run(args, "true", &out), 0);
  EXPECT_TRUE(Has(out, "(start 1 since the last wipe)")) << out;
}

TEST_F(HostPlayerTest, WithoutLogAllTheHostPassesOnlyErrors) {
  std::filesystem::remove(app / "content/Assets/Scripts_lua/Main.lua");
  std::string out;
  ASSERT_EQ(Run("--platform desktop --virtual-clock --frames 40", "true", &out), 0);
  EXPECT_TRUE(Has(out, "[error] Lua Miss!Main>>|Assets/Scripts_lua/Main.lua|")) << out;
  // From the root's start on (the loading panel opens just before it), the engine log passes errors only.
  EXPECT_FALSE(Has(out, "SDK BuglyToolkit.OnInit")) << out;
  EXPECT_FALSE(Has(out, "[warning]")) << out;
}

TEST_F(HostPlayerTest, KeysAndDialogButtonsComeFromStandardInput) {
  std::string out;
  ASSERT_EQ(
      Run("--platform desktop --seconds 20 --log-all", "sleep 2; echo key escape; sleep 1; echo quit", &out),
      0);
  EXPECT_TRUE(Has(out, "demo LuaAPI.Native.OnNotify demo.escape nil")) << out;

  std::filesystem::remove(app / "content/Assets/Scripts_lua/Main.lua");
  // A heartbeat beside the root shows how long the run went on.
  WriteFile(app / "Scenes/Init.scene",
            R"({"objects": [{"name": "TablaClient", "components": [{"$type": "TablaClient"}]},
      {"name": "Beat", "components": [{"$type": "Heartbeat", "message": "demo heartbeat"}]}]})");
  ASSERT_EQ(
      Run("--platform desktop --seconds 30 --log-all", After("[Dialog InitFaild]", "dialog confirm"), &out),
      0);
  EXPECT_TRUE(Has(out, "[Dialog InitFaild] Run:")) << out;
  EXPECT_TRUE(Has(out, "[Dialog InitFaild] Confirm pressed")) << out;
  // The confirm button quits: the run ends long before its 30 seconds.
  EXPECT_FALSE(Has(out, "demo heartbeat 20")) << out;
}

TEST_F(HostPlayerTest, TheDemoTalksToTheDevServer) {
  ChildProcess server({std::string(TABLA_BINARY_DIR) + "/tools/devserver/devserver", "--port", "0",
                       "--http-port", "0", "--lifetime", "60", "--key", "demo-key-0123456"});
  const int tcp = server.Number("tcp"), http = server.Number("http");
  ASSERT_GT(tcp, 0) << server.first_line();
  ASSERT_GT(http, 0) << server.first_line();
  WriteFile(
      dir / "settings.json", R"({"player": {"firstScene": "Init"}, "content": {"simulation": true},
      "core": {"socketAddress": "127.0.0.1",
      "socketPort": )" + std::to_string(tcp) +
                                 R"(, "hotUpdateURLHost": "127.0.0.1:)" + std::to_string(http) + R"("}})");
  std::string out;
  ASSERT_EQ(Run("--platform desktop --seconds 30 --log-all --settings " + (dir / "settings.json").string(),
                After("demo LuaAPI.Http.OnNotify", "quit"), &out),
            0);
  for (const char* line :
       {"demo: got a 16-byte key, encryption on", "demo echo 1: hello 1 \\x00\\xFF",
        "demo echo 3: hello 3 \\x00\\xFF", "demo LuaAPI.Http.OnNotify demo.hello hello from devserver"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  EXPECT_FALSE(Has(out, "[error]")) << out;
  EXPECT_FALSE(Has(out, "demo-key-0123456")) << "the key is never logged";
}

}  // namespace
