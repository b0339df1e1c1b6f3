// The microphone and speaker stand-ins and the audio source, on the virtual clock (30 frames a second).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/wav.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/microphone.h"
#include "engine/audio/speaker.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "support/log_capture.h"
#include "support/media_python.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using tabla::testing::LogCapture;
using tabla::testing::RunPython;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;

// 16-bit values that survive the WAV round trip exactly: k / 32768.
std::vector<float> Ramp(size_t n, int step) {
  std::vector<float> out(n);
  // The remainder keeps each value below 30000 / 32768, so nothing is clamped when the file is
  // written. With step 7, index 4286 gives 30002 and wraps to 2.
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>((static_cast<int>(i) * step) % 30000) / 32768.0f;
  return out;
}

std::string WavBytes(const std::vector<float>& interleaved, int channels, int rate) {
  auto bytes = EncodeWav(interleaved, channels, rate);
  return std::string(bytes.begin(), bytes.end());
}

// Microphone and Speaker keep their state in statics that outlive a test, so the fixture resets
// them before and after each one. Time passes only when a test steps the world.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Microphone::Reset();
    Speaker::Reset();
    RegisterAudioTypes();
  }
  void TearDown() override {
    // The world goes first, so its components are destroyed while the microphone and speaker setup
    // of the test still stands.
    world.reset();
    Microphone::Reset();
    Speaker::Reset();
  }
  // One step is 1/30 s, so n frames at 16000 Hz advance audio by n * 16000 / 30 samples: 3 frames
  // make 1600.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step();
  }
  std::filesystem::path Wav(const std::string& name, const std::vector<float>& samples, int channels,
                            int rate) {
    WriteFile(dir / name, WavBytes(samples, channels, rate));
    return dir / name;
  }

  TempDir dir;
  std::unique_ptr<World> world = std::make_unique<World>(WorldOptions{.virtual_clock = true});
};

TEST_F(AudioTest, ACaptureHearsTheFileAsTimePassesAndStopsAtTheClipsEnd) {
  const auto ramp = Ramp(40000, 7);
  // The file has 40000 samples and the clip will have 32000, so the recording ends because the
  // clip is full and not because the file ran out.
  ASSERT_TRUE(Microphone::UseWav(Wav("ramp.wav", ramp, 1, 16000)));
  // Time that passes before Start does not use up the file: the samples heard below still begin at
  // the ramp's first value.
  Frames(1);
  auto clip = Microphone::Start("", false, 2, 16000);
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->samples(), 32000);
  EXPECT_EQ(clip->frequency(), 16000);
  EXPECT_EQ(Microphone::GetPosition(""), 0);
  Frames(3);  // 0.1 s
  EXPECT_EQ(Microphone::GetPosition("Microphone"), 1600);
  EXPECT_TRUE(Microphone::IsRecording(""));
  std::vector<float> heard(1600);
  clip->GetData(heard, 0);
  EXPECT_EQ(heard, std::vector<float>(ramp.begin(), ramp.begin() + 1600));

  // In total 93 frames, or 3.1 s, have passed for a 2 s clip. A full capture stops recording but
  // keeps its position at 32000 until End sets it back to 0.
  Frames(90);
  EXPECT_EQ(Microphone::GetPosition(""), 32000);
  EXPECT_FALSE(Microphone::IsRecording(""));
  EXPECT_EQ(clip->data(), std::vector<float>(ramp.begin(), ramp.begin() + 32000));
  Microphone::End("");
  EXPECT_EQ(Microphone::GetPosition(""), 0);
}

TEST_F(AudioTest, ALoopingCaptureWrapsAndAFileThatEndsGivesSilence) {
  const auto ramp = Ramp(24000, 3);  // 1.5 s
  Microphone::UseWav(Wav("short.wav", ramp, 1, 16000));
  auto clip = Microphone::Start("", true, 1, 16000);
  Frames(45);  // 1.5 s: the second second wrapped over the first
  EXPECT_EQ(Microphone::GetPosition(""), 8000);
  EXPECT_TRUE(Microphone::IsRecording(""));
  // After 24000 samples the write position is 24000 - 16000 = 8000. The first half of the clip
  // therefore holds file samples 16000 to 23999, and the second half still holds 8000 to 15999
  // from the first pass.
  std::vector<float> expected(ramp.begin() + 16000, ramp.end());
  expected.insert(expected.end(), ramp.begin() + 8000, ramp.begin() + 16000);
  EXPECT_EQ(clip->data(), expected);
  Frames(30);  // the file has ended: the clip fills with silence
  // Another 30 frames are 16000 samples, one full turn of the clip, so the position is the same
  // again and every old sample has been overwritten.
  EXPECT_EQ(Microphone::GetPosition(""), 8000);
  EXPECT_EQ(clip->data(), std::vector<float>(16000, 0.0f));
}

TEST_F(AudioTest, OtherRatesAreInterpolatedAndChannelsMixedToMono) {
  // Stereo at 8 kHz: the left channel k / 32768 * 4, the right channel 0.
  std::vector<float> stereo;
  for (int k = 0; k < 8000; ++k)
    stereo.insert(stereo.end(), {static_cast<float>(k % 1000) * 4 / 32768.0f, 0.0f});
  Microphone::UseWav(Wav("stereo8k.wav", stereo, 2, 8000));
  auto clip = Microphone::Start("", false, 1, 16000);
  Frames(30);
  ASSERT_EQ(Microphone::GetPosition(""), 16000);
  // Clip sample i lies at file frame i / 2: even indices hit a frame, odd ones fall halfway
  // between two. Mixing with the silent right channel halves the left. For i = 3, frames 1 and 2
  // hold 4 and 8 (over 32768), which mix to 2 and 4 and average to 3.
  for (int i : {0, 1, 2, 3, 101, 3998}) {
    const float left = stereo[static_cast<size_t>(i / 2) * 2],
                next = stereo[static_cast<size_t>(i / 2 + 1) * 2];
    const float expected = i % 2 == 0 ? left / 2 : (left / 2 + next / 2) / 2;
    EXPECT_FLOAT_EQ(clip->data()[static_cast<size_t>(i)], expected) << i;
  }
}

TEST_F(AudioTest, DevicesComeFromTheConfigurationTheSourceAndThePermission) {
  LogCapture log;
  EXPECT_EQ(Microphone::devices(), std::vector<std::string>{"Microphone"});
  Microphone::Configure({.devices = {"A", "B"}, .min_frequency = 8000, .max_frequency = 8000});
  EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"A", "B"}));
  int min = -1, max = -1;
  Microphone::GetDeviceCaps("B", &min, &max);
  EXPECT_EQ(min, 8000);
  EXPECT_EQ(max, 8000);
  // An empty device name selects the first configured device, as the next check on "A" shows.
  EXPECT_TRUE(Microphone::Start("", false, 1, 8000));
  EXPECT_TRUE(Microphone::IsRecording("A"));
  // An unknown device and a length of zero seconds both give no clip.
  EXPECT_FALSE(Microphone::Start("C", false, 1, 8000));
  EXPECT_FALSE(Microphone::Start("B", false, 0, 8000));

  bool granted = false;
  // The gate captures the local flag by reference and is asked again on later calls, so changing
  // the flag changes the device list without setting the gate anew.
  Microphone::SetPermissionGate([&] { return granted; });
  EXPECT_TRUE(Microphone::devices().empty());
  granted = true;
  EXPECT_EQ(Microphone::devices().size(), 2u);
  // Switching to no source hides the devices and also ends the recording that was running on "A".
  Microphone::UseNone();
  EXPECT_TRUE(Microphone::devices().empty());
  EXPECT_FALSE(Microphone::IsRecording("A"));
  EXPECT_EQ(Microphone::source_name(), "none");

  // An unreadable file is logged and the source stays as it was.
  log.clear();
  WriteFile(dir / "bad.wav", "RIFF not really");
  EXPECT_FALSE(Microphone::UseWav(dir / "bad.wav"));
  EXPECT_FALSE(Microphone::UseWav(dir / "missing.wav"));
  EXPECT_EQ(Microphone::source_name(), "none");
  // One entry for the unreadable file and one for the missing file.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].type, LogType::Error);
  EXPECT_NE(log[0].message.find("bad.wav"), std::string::npos) << log[0].message;
  // Both configured devices return, so UseNone hid the list without discarding it.
  Microphone::UseSilence();
  EXPECT_EQ(Microphone::devices().size(), 2u);

  // An explicitly empty list means no devices, unlike the unconfigured state, which offers one
  // called "Microphone".
  Settings settings = Settings::FromJson(R"({"audio": {"microphones": [], "microphoneMaxFrequency": 8000}})");
  Microphone::ConfigureFromSettings(settings, dir.path());
  EXPECT_TRUE(Microphone::devices().empty());
}

// Python's wave module reads the speaker's files: "rate frames" of each.
std::string ReadWithPython(const std::filesystem::path& file) {
  std::string out;
  // EXPECT is used because ASSERT macros need a function returning void. The script prints rate,
  // frames, channels and bytes per sample, so "16000 24000 1 2" is 1.5 s of 16-bit mono.
  EXPECT_EQ(RunPython("import sys, wave\nw = wave.open(sys.argv[1])\n"
                      "print(w.getframerate(), w.getnframes(), w.getnchannels(), w.getsampwidth())\n",
                      {file.string()}, &out),
            0);
  return out;
}

TEST_F(AudioTest, EachPlayThatEndsOrStopsIsRecordedAndWritten) {
  Speaker::SetFolder(dir / "speaker");
  auto clip = AudioClip::Create("vc", 24000, 1, 16000, false);  // 1.5 s
  clip->SetData(Ramp(24000, 5), 0);
  auto* source = GameObject::Create("Player")->AddComponent<AudioSource>();
  source->set_clip(clip);
  source->Play();
  Frames(30);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 16000);
  // 45 frames are exactly 1.5 s, the clip's length, so the play ends by itself on this last step
  // and is recorded as not stopped.
  Frames(15);
  EXPECT_FALSE(source->isPlaying());
  ASSERT_EQ(source->plays().size(), 1u);
  const AudioPlay& whole = source->plays()[0];
  EXPECT_EQ(whole.clip, "vc");
  EXPECT_EQ(whole.frames, 24000);
  EXPECT_FALSE(whole.stopped);
  EXPECT_EQ(whole.file.filename(), "0001-vc.wav");
  EXPECT_EQ(ReadWithPython(whole.file), "16000 24000 1 2\n");
  std::string error;
  auto written = LoadWav(tabla::testing::ReadFile(whole.file), &error);
  ASSERT_TRUE(written) << error;
  // The comparison can be exact because Ramp produces only values that 16-bit samples hold without
  // loss.
  EXPECT_EQ(written->data(), clip->data());

  // Stopped half-way, a one-shot beside a looping play, and the looping play cut by deactivation.
  source->Play();
  Frames(15);
  source->Stop();
  auto shot = AudioClip::Create("ding/1", 1600, 1, 16000, false);
  source->loop = true;
  source->Play();
  source->PlayOneShot(shot);
  // 60 frames are 2 s, so the looping play delivers 32000 frames: the 24000 of the clip and 8000
  // of its second pass. The one-shot lasts only 0.1 s and ends first. Plays are recorded and
  // numbered in the order they end, so it is entry 2 although it started after the looping play.
  Frames(60);
  source->gameObject()->SetActive(false);
  ASSERT_EQ(source->plays().size(), 4u);
  EXPECT_TRUE(source->plays()[1].stopped);
  EXPECT_EQ(source->plays()[1].frames, 8000);
  EXPECT_TRUE(source->plays()[2].one_shot);
  // The slash in the clip name becomes an underscore, so the name cannot point into a subfolder.
  EXPECT_EQ(source->plays()[2].file.filename(), "0003-ding_1.wav");
  EXPECT_TRUE(source->plays()[3].looped);
  EXPECT_EQ(source->plays()[3].frames, 32000);
  EXPECT_EQ(ReadWithPython(source->plays()[3].file), "16000 32000 1 2\n");
}

TEST_F(AudioTest, TheSpeakerFolderStaysInsideTheDataFolderAndNumbersOn) {
  LogCapture log;
  // An absolute path, a path that climbs out directly, and one that enters a folder before
  // climbing out. Each is refused with one log entry and leaves the speaker disabled.
  for (const char* refused : {"/tmp/out", "../out", "a/../../out"}) {
    Settings settings;
    settings.Set("audio.speakerFolder", refused);
    EXPECT_FALSE(Speaker::ConfigureFromSettings(settings, dir.path())) << refused;
    EXPECT_FALSE(Speaker::enabled()) << refused;
  }
  EXPECT_EQ(log.size(), 3u);
  Settings settings;
  settings.Set("audio.speakerFolder", "out/speaker");
  ASSERT_TRUE(Speaker::ConfigureFromSettings(settings, dir.path()));
  EXPECT_EQ(Speaker::folder(), dir / "out/speaker");
  // The file is added after the folder is configured, and its content is no WAV, so numbering goes
  // by the file names found later: 0041 is followed by 0042.
  WriteFile(dir / "out/speaker/0041-old.wav", "x");
  const std::vector<float> samples(10, 0.25f);
  EXPECT_EQ(Speaker::Write("next", samples, 1, 8000)->filename(), "0042-next.wav");
  // An empty clip name falls back to "clip" in the file name.
  EXPECT_EQ(Speaker::Write("", samples, 1, 8000)->filename(), "0043-clip.wav");
}

}  // namespace
}  // namespace engine
