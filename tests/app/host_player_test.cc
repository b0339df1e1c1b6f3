// The host as a user runs it: the player on a copy of the demo app, as a child process.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/media_python.h"
#include "support/temp_dir.h"

namespace {

using tabla::testing::ChildProcess;
using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::RunPython;
using tabla::testing::ShellQuote;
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

// On the default platform start-up reads the streaming assets through web requests: under the virtual
// clock each one is delivered in the frame after it was sent, so two runs log the same lines in the
// same frames (a heartbeat marks each frame; wall-clock stamps are masked).
TEST_F(HostPlayerTest, TwoVirtualClockRunsOfTheDemoLogTheSameFrameForFrame) {
  WriteFile(app / "Scenes/Init.scene",
            R"({"objects": [{"name": "Frame", "components": [{"$type": "Heartbeat", "interval": 0.0333333,
      "message": "frame"}]}, {"name": "TablaClient", "components": [{"$type": "TablaClient"}]}]})");
  const std::regex stamp(R"(\d{4}-\d{2}-\d{2}|\d{1,2}:\d{2}:\d{2}(\.\d+)?)");
  std::string runs[2];
  for (std::string& out : runs) {
    std::filesystem::remove_all(dir / "data");
    std::filesystem::remove_all(dir / "cache");
    ASSERT_EQ(Run("--virtual-clock --frames 150 --log-all", "true", &out), 0) << out;
    out = std::regex_replace(out, stamp, "<time>");
  }
  for (const char* line : {"FSMState change AppStartup --> AppUpdate", "FSMState change AppUpdate --> AppRun",
                           "游戏开始运行", "demo GameUpdate 90 ", "frame 150"})
    EXPECT_TRUE(Has(runs[0], line)) << line << "\n" << runs[0];
  EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(HostPlayerTest, GarbagePreferencesAreMovedAsideAndTheHostStarts) {
  WriteFile(dir / "data/PlayerPrefs.sqlite", std::string(4096, '\x17'));
  std::string out;
  ASSERT_EQ(Run("--platform desktop --virtual-clock --frames 60 --log-all", "true", &out), 0) << out;
  EXPECT_TRUE(Has(out, "[error] The preferences in " + (dir / "data/PlayerPrefs.sqlite").string())) << out;
  EXPECT_TRUE(Has(out, "游戏开始运行")) << out;
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data"))
    kept |= entry.path().filename().string().starts_with("PlayerPrefs.sqlite.bad-") &&
            ReadFile(entry.path()) == std::string(4096, '\x17');
  EXPECT_TRUE(kept) << "the bad file is kept aside";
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
  // The key goes once the scripts run (a loaded machine may take longer than any fixed wait).
  ASSERT_EQ(Run("--platform desktop --seconds 60 --log-all",
                After("demo LuaAPI.Tcp.OnStart", "key escape") + "; " +
                    After("demo LuaAPI.Native.OnNotify demo.escape", "quit"),
                &out),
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

TEST_F(HostPlayerTest, TheUiDumpShowsTheLoadingViewAndAClickAnswersTheStartUpFailure) {
  std::string out;
  ASSERT_EQ(
      Run("--platform desktop --virtual-clock --seconds 600 --log-all",
          After("游戏开始运行", "ui dump UIRoot/Loading\\(Clone\\)/ContentPanel") + "; sleep 0.5; echo quit",
          &out),
      0);
  nlohmann::json dump;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("{\"drawCalls\"", 0) == 0) dump = nlohmann::json::parse(line);
  ASSERT_TRUE(dump.is_object()) << out;
  std::map<std::string, std::string> texts;
  for (auto& node : dump["nodes"])
    if (node.contains("text")) texts[node["path"]] = node["text"];
  // The demo's build carries no content of its own: its data revision is 0 until a download.
  EXPECT_EQ(texts["UIRoot/Loading(Clone)/ContentPanel/Version"], "V1.0.0__0_Elite");
  EXPECT_EQ(texts["UIRoot/Loading(Clone)/ContentPanel/Label"], "Loading");  // the run state's caption

  // The scripts' first screen, made by the resource manager, answers a click on its button.
  ASSERT_EQ(Run("--platform desktop --virtual-clock --seconds 600 --log-all",
                After("demo Main", "ui click UIRoot/Welcome/Play") + "; " + After("clicked", "quit"), &out),
            0);
  EXPECT_TRUE(Has(out, R"({"hit":"UIRoot/Welcome/Play","ok":true)")) << out;
  EXPECT_TRUE(Has(out, "demo: Play clicked")) << out;

  // Without the scripts the start-up fails; a click on the dialog's Confirm ends the player.
  std::filesystem::create_directories(dir / "nocontent");
  WriteFile(dir / "settings.json",
            R"({"player": {"firstScene": "Init"}, "content": {"simulation": true, "folder": ")" +
                (dir / "nocontent").string() + R"("}})");
  ASSERT_EQ(Run("--platform desktop --virtual-clock --seconds 600 --log-all --settings " + (dir / "settings.json").string(),
                After("[Dialog InitFaild]", "ui click UIRoot/LocalTipsPanel\\(Clone\\)/Confirm"), &out),
            0);
  EXPECT_TRUE(Has(out, R"({"hit":"UIRoot/LocalTipsPanel(Clone)/Confirm","ok":true)")) << out;
  EXPECT_TRUE(Has(out, "[Dialog InitFaild] Confirm pressed")) << out;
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
                After("demo LuaAPI.Http.OnNotify SendLog", "quit"), &out),
            0);
  const std::string hello = "http://127.0.0.1:" + std::to_string(http) + "/hello";
  for (const std::string& line :
       {std::string("demo: got a 16-byte key, encryption on"), std::string("demo echo 1: hello 1 \\x00\\xFF"),
        std::string("demo echo 3: hello 3 \\x00\\xFF"),
        std::string("demo LuaAPI.Http.OnNotify demo.hello hello from devserver"),
        "demo LuaAPI.OnTextDownload " + hello + " 2"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  // The dev server echoes the upload's one section: field "txt", the day file's name, its length.
  EXPECT_TRUE(std::regex_search(out, std::regex("demo LuaAPI.Http.OnNotify SendLog txt \\d{8} [1-9]\\d*\n")))
      << out;
  // The logic log of the run: the day's file holds a time line and the script's line, and the hour
  // index has today with an hour in it.
  std::string index;
  ASSERT_EQ(RunPython(R"(
import json, os, sys, time
folder = sys.argv[1]
index = json.load(open(os.path.join(folder, "AllLogFileRecord")))
today = time.strftime("%Y%m%d")
lines = open(os.path.join(folder, today), encoding="utf-8").read().splitlines()
assert len(index[today]) >= 1, index
assert lines[0].count(":") == 2 and len(lines[0]) == 8, lines
assert any(l.startswith("demo Main: scripts started, start ") for l in lines), lines
print("ok")
)",
                      {(dir / "cache/dravik/LogicLog").string()}, &index),
            0);
  EXPECT_EQ(index, "ok\n");
  EXPECT_FALSE(Has(out, "[error]")) << out;
  EXPECT_FALSE(Has(out, "demo-key-0123456")) << "the key is never logged";
}

// The demo's voice message: the player hears a WAV file, the v key records three seconds, the scripts
// decode the message and play it, and the speaker writes what was played.
TEST_F(HostPlayerTest, TheVKeyRecordsDecodesAndPlaysAVoiceMessage) {
  const auto played = dir / "data/speaker/0001-vc.wav";
  // The key goes in once the scripts listen; the run ends once the speaker has written the play.
  const std::string feed = "echo mic " +
                           ShellQuote(std::string(TABLA_SOURCE_DIR) + "/tests/data/voice/hello16k.wav") +
                           "; " + After("demo Main", "key v") + "; for i in $(seq 600); do test -f " +
                           ShellQuote(played.string()) + " && break; sleep 0.05; done; echo quit";
  std::string out;
  ASSERT_EQ(Run("--platform desktop --virtual-clock --seconds 600 --log-all", feed, &out), 0) << out;
  EXPECT_TRUE(Has(out, "StopRecording recordingTime= 3")) << out;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(out, m, std::regex("demo voice: VoiceData length 3, (\\d+) bytes"))) << out;
  // Wideband frames at quality 4: 32 bytes of payload in a record of 42, about 150 of them.
  const int bytes = std::stoi(m[1]);
  EXPECT_EQ(bytes % 42, 0) << bytes;
  EXPECT_GT(bytes / 42, 140) << bytes;
  EXPECT_TRUE(Has(out, "demo voice: clip vc of 48000 samples at 16000 Hz")) << out;
  EXPECT_FALSE(Has(out, "[error]")) << out;

  std::string wav;
  ASSERT_EQ(RunPython("import sys, wave\nw = wave.open(sys.argv[1])\n"
                      "print(w.getframerate(), w.getnframes(), w.getnchannels(), w.getsampwidth())\n",
                      {played.string()}, &wav),
            0);
  EXPECT_EQ(wav, "16000 48000 1 2\n");
}

}  // namespace

// The simulated Android platform: the demo's fixture answers its requests, a deep link typed on
// standard input reaches the scripts, and the journal holds the Java calls without the settings.
TEST_F(HostPlayerTest, TheDemoReachesThePlatformAndItsAnswersComeBack) {
  std::string out;
  ASSERT_EQ(Run("--frames 300 --log-all", After("native OnScreenShot", "device deeplink tabla://room/7"), &out), 0);
  const std::string shot = (dir / "data/Tabla/demo_screen.png").string();
  for (const std::string& line : std::vector<std::string>{
           R"(native OnDialogPress {"Method":"OnDialogPress","res":true})",
        R"(native OnPickContact {"Method":"OnPickContact","name":"Ana","number":"09171234567","email":""})",
        R"(native OnScreenShot {"Method":"OnScreenShot","res":true,"path":")" + shot + "\"}",
        R"(native onAdJustDeepLink {"Method":"onAdJustDeepLink","deepLink":"tabla://room/7"})"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
  std::string check;
  ASSERT_EQ(RunCommand("python3 -c \"import json, struct, sys\n"
                       "lines = [json.loads(l) for l in open(sys.argv[1], encoding='utf-8')]\n"
                       "mail = [l for l in lines if l['method'] == 'sendEmail'][0]\n"
                       "login = [l for l in lines if l['method'] == 'Login'][0]\n"
                       "png = open(sys.argv[2], 'rb').read()\n"
                       "print([a['value'] for a in mail['args']], login['thread'], struct.unpack('>II', png[16:24]))\" " +
                           (dir / "data/PlatformJournal.jsonl").string() + " " + shot,
                       &check),
            0);
  EXPECT_EQ(check, "['ana@example.com', '', '', 'Tabla', 'See you at the table', ''] ui (1920, 1080)\n");
  EXPECT_FALSE(Has(out, "demoattributiontoken"));
  EXPECT_FALSE(Has(ReadFile(dir / "data/PlatformJournal.jsonl"), "demoattributiontoken"));

  // Sent at once, before anything listens: the link becomes the one the app started from.
  ASSERT_EQ(Run("--frames 120 --log-all", "echo device deeplink tabla://room/8", &out), 0);
  EXPECT_TRUE(Has(out, "demo: started from the deep link tabla://room/8")) << out;
  EXPECT_TRUE(Has(out, R"(native onAdJustDeepLink {"Method":"onAdJustDeepLink","deepLink":"tabla://room/8"})")) << out;
}

// Under the virtual clock the platform's answers, the UI thread's sign-in among them, come in the
// same frames and the journal holds the same lines in the same order.
TEST_F(HostPlayerTest, TwoVirtualClockRunsGetThePlatformsAnswersAndJournalAlike) {
  const std::regex stamp(R"(\d{4}-\d{2}-\d{2}|\d{1,2}:\d{2}:\d{2}(\.\d+)?)");
  std::string runs[2], journals[2];
  for (int i = 0; i < 2; ++i) {
    std::filesystem::remove_all(dir / "data");
    std::filesystem::remove_all(dir / "cache");
    ASSERT_EQ(Run("--virtual-clock --frames 200 --log-all", "true", &runs[i]), 0) << runs[i];
    runs[i] = std::regex_replace(runs[i], stamp, "<time>");
    journals[i] = ReadFile(dir / "data/PlatformJournal.jsonl");
  }
  EXPECT_TRUE(Has(runs[0], "native OnScreenShot")) << runs[0];
  EXPECT_TRUE(Has(journals[0], R"("thread":"ui","kind":"call","class":"com.nimbrel.tovenkit.GameSdk","method":"Login")"));
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_EQ(journals[0], journals[1]);
}
