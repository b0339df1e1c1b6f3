// The demo's voice message as a user runs it: the player hears a WAV file, the v key records three
// seconds, the scripts decode the message and play it, and the speaker writes what was played.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/media_python.h"
#include "support/temp_dir.h"

namespace {

using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::RunPython;
using tabla::testing::ShellQuote;
using tabla::testing::TempDir;

const std::string kPlayer = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player";

TEST(VoiceDemoTest, TheVKeyRecordsDecodesAndPlaysAMessage) {
  TempDir dir;
  const auto app = dir / "demo";
  std::filesystem::copy(std::string(TABLA_SOURCE_DIR) + "/examples/demo", app,
                        std::filesystem::copy_options::recursive);
  const auto out = dir / "out.txt";
  const auto played = dir / "data/speaker/0001-vc.wav";
  const std::string wait_for = "for i in $(seq 600); do grep -qF 'demo Main' " + ShellQuote(out.string()) +
                               " 2>/dev/null && break; sleep 0.05; done";
  const std::string wait_file = "for i in $(seq 600); do test -f " + ShellQuote(played.string()) +
                                " && break; sleep 0.05; done";
  // The key goes in once the scripts listen; the run ends once the speaker has written the play.
  const std::string feed = "(echo mic " + ShellQuote(std::string(TABLA_SOURCE_DIR) + "/tests/data/voice/hello16k.wav") +
                           "; " + wait_for + "; echo key v; " + wait_file + "; echo quit)";
  const std::string cmd = feed + " | " + kPlayer + " --app " + ShellQuote(app.string()) + " --data " +
                          ShellQuote((dir / "data").string()) + " --cache " + ShellQuote((dir / "cache").string()) +
                          " --platform desktop --virtual-clock --seconds 600 --log-all > " +
                          ShellQuote(out.string()) + " 2>&1";
  ASSERT_EQ(RunCommand(cmd), 0);
  const std::string log = ReadFile(out);
  EXPECT_NE(log.find("StopRecording recordingTime= 3"), std::string::npos) << log;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex("demo voice: VoiceData length 3, (\\d+) bytes"))) << log;
  // Wideband frames at quality 4: 32 bytes of payload in a record of 42, about 150 of them.
  const int bytes = std::stoi(m[1]);
  EXPECT_EQ(bytes % 42, 0) << bytes;
  EXPECT_GT(bytes / 42, 140) << bytes;
  EXPECT_NE(log.find("demo voice: clip vc of 48000 samples at 16000 Hz"), std::string::npos) << log;
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

  std::string wav;
  ASSERT_EQ(RunPython("import sys, wave\nw = wave.open(sys.argv[1])\n"
                      "print(w.getframerate(), w.getnframes(), w.getnchannels(), w.getsampwidth())\n",
                      {played.string()}, &wav),
            0);
  EXPECT_EQ(wav, "16000 48000 1 2\n");
}

}  // namespace
