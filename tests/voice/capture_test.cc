// Recording on the WAV microphone under the virtual clock (30 frames a second), as the scripts see it.
#include <gtest/gtest.h>

#include <numeric>

#include "core/links/platform_links.h"
#include "core/modules/native_module.h"
#include "engine/assets/wav.h"
#include "engine/base/random.h"
#include "support/lua_test_util.h"
#include "support/temp_dir.h"
#include "voice/microphone_input_device.h"
#include "voice_fixture.h"

namespace tabla::voice {
namespace {

using testing::kNarrow;
using testing::kUltraWide;
using testing::kWide;

// A WAV file of a sine at `rate` for `seconds`.
std::filesystem::path SineWav(const tabla::testing::TempDir& dir, int rate, int seconds) {
  // The clip is mono, so one float per sample is enough: 8000 Hz for 3 seconds gives 24000.
  std::vector<float> samples(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] =
        0.5f * std::sin(static_cast<float>(i) * 2.0f * 3.14159265f * 440.0f / static_cast<float>(rate));
  const auto bytes = engine::EncodeWav(samples, 1, rate);
  // Only the rate goes into the name, so two calls with the same rate in one directory share a
  // path, whatever their lengths.
  const auto path = dir / ("sine" + std::to_string(rate) + ".wav");
  tabla::testing::WriteFile(path, std::string(bytes.begin(), bytes.end()));
  return path;
}

std::vector<uint64_t> Indices(const std::vector<VoicePacketWrapper>& records) {
  std::vector<uint64_t> out;
  for (const auto& r : records) out.push_back(r.Index);
  return out;
}

// The numbers 0 to n-1, for comparing with Indices: 3 gives {0, 1, 2} and 0 gives an empty list.
std::vector<uint64_t> Numbered(size_t n) {
  std::vector<uint64_t> out(n);
  std::iota(out.begin(), out.end(), 0);
  return out;
}

class CaptureTest : public testing::VoiceHostTest {
 protected:
  // GoogleTest builds a new fixture for each test, so WAV files from one test are not seen by the
  // next.
  tabla::testing::TempDir dir;
};

// The last case passes a level that is none of the three named modes and expects it to record like
// 16 kHz, with frames of 320 samples.
TEST_F(CaptureTest, EachModeNumbersItsFramesFromZeroAtItsRate) {
  struct Case {
    int level, rate_khz, frame_size;
  } cases[] = {{kNarrow, 8, 160}, {kWide, 16, 320}, {kUltraWide, 32, 640}, {7, 16, 320}};
  for (const Case& c : cases) {
    engine::Microphone::UseWav(SineWav(dir, c.rate_khz * 1000, 3));
    auto data = Record(c.level, -1, 45);  // 1.5 s
    ASSERT_TRUE(data) << c.level;
    EXPECT_EQ(data->length, 2) << "1.5 s rounds to the even neighbour";
    // At 8 kHz, 1.5 s is 12000 samples, or 37 whole chunks with 160 samples left over; those
    // chunks hold 74 frames of 160. At 32 kHz, 48000 samples make 150 chunks, and two chunks fill
    // one frame of 640, so 75 frames result.
    const auto records = Records(*data);
    // Every whole 320-sample chunk behind the position was encoded, whole frames only.
    const size_t chunks = static_cast<size_t>(c.rate_khz * 1000 * 3 / 2 / 320);
    EXPECT_EQ(records.size(), chunks * 320 / static_cast<size_t>(c.frame_size)) << c.level;
    EXPECT_EQ(Indices(records), Numbered(records.size())) << c.level;
    for (const auto& r : records) ASSERT_EQ(r.Frequency, c.rate_khz) << c.level;
  }
}

// An ultra-wide frame is 640 samples while the microphone delivers 320 at a time, so the encoder
// has to carry half a frame from one chunk to the next.
TEST_F(CaptureTest, UltraWideNeedsTwoChunksForItsFirstFrame) {
  auto* manager = MicrophoneManager::Instance();
  auto* microphone = manager->GetComponent<MicrophoneInputDevice>();
  std::vector<size_t> kept;
  // The handler samples the frame count once per chunk. The count is already 1 in the second call,
  // so a chunk has been encoded by the time this handler sees it.
  microphone->OnAudioBufferReady.Add(AudioInputDeviceBase::AudioBufferReadyHandler::BindCallable(
      [&](std::span<const float> samples, int rate) {
        EXPECT_EQ(samples.size(), 320u);
        EXPECT_EQ(rate, 32000);
        kept.push_back(manager->keptFrames());
      }));
  Lua().Call("Record", kUltraWide, -1.0f);
  Frames(1);  // 1066 samples at 32 kHz: three chunks
  // The first chunk is only half a frame, the second completes frame 0, and the third starts frame
  // 1 without finishing it.
  EXPECT_EQ(kept, (std::vector<size_t>{0, 1, 1}));
}

TEST_F(CaptureTest, TheLengthRoundsHalvesToEven) {
  engine::Microphone::UseWav(SineWav(dir, 16000, 5));
  // At 30 frames a second, 75 frames are 2.5 s and round down to 2, 105 are 3.5 s and round up to
  // 4, and 89 are about 2.97 s and round to 3. Both halves are needed to tell this from plain
  // rounding up.
  for (auto [frames, seconds] : {std::pair{75, 2}, std::pair{105, 4}, std::pair{89, 3}}) {
    auto data = Record(kWide, -1, frames);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->length, seconds) << frames << " frames";
  }
}

// Duration must come from the device's rate: 90 frames are 3 s, or 24000 samples at 8 kHz. Divided
// by the mode's 16 kHz they would pass for 1.5 s and give a length of 2.
TEST_F(CaptureTest, ADeviceCappedBelowTheModesRateIsResampledAndTimedByItsOwnRate) {
  engine::Microphone::Configure({.devices = {"Cheap"}, .min_frequency = 8000, .max_frequency = 8000});
  engine::Microphone::UseWav(SineWav(dir, 8000, 4));
  auto data = Record(kWide, -1, 90);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->length, 3);
  const auto records = Records(*data);
  // 24000 samples at 8 kHz: 75 chunks of 320, each 640 samples at 16 kHz, two frames each.
  EXPECT_EQ(records.size(), 150u);
  // Records carry the rate they were encoded at, after resampling, and not the 8 kHz of the
  // device.
  EXPECT_EQ(records.front().Frequency, 16);
}

TEST_F(CaptureTest, TheScriptsHearTheStartAndTheFinishButNotACancel) {
  engine::Microphone::UseWav(SineWav(dir, 16000, 2));
  auto data = Record(kWide, -1, 30);
  ASSERT_TRUE(data);
  EXPECT_EQ(Notifications(),
            (std::vector<std::string>{
                R"(script notify OnRecordingStart {"stateCode":"0","Method":"OnRecordingStart"})",
                "script notify OnRecordingFinish length=1 bytes=" + std::to_string(data->byteData.size())}));
  // Clearing the journal makes the checks below count only what the cancelled recording sends.
  journal = {};
  Lua().Call("Record", kWide, -1.0f);
  Frames(10);
  Lua().Call("Cancel");
  EXPECT_EQ(Notifications().size(), 1u) << "only the start";
  journal = {};
  env.logs.clear();
  // The cancel has already ended the recording, so this finish finds nothing to stop: it logs a
  // line and sends no event.
  Lua().Call("Finish");
  EXPECT_TRUE(Notifications().empty());
  EXPECT_EQ(env.Messages(engine::LogType::Info), (std::vector<std::string>{"[StopRecording] no recording!"}));

  // A finish with no frame kept still hands over an (empty) message.
  auto empty = Record(kWide, 2.0f, 30);
  // A loss of 2.0 drops every frame here, because a frame survives only if its draw is above the
  // loss. The usual -1 keeps them all.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->byteData.empty());
}

TEST_F(CaptureTest, RegisteredIdsGetTheEventsInsteadOfTheirNames) {
  auto* native = TablaClient::Instance()->FindModule<NativeModule>("NativeModule");
  native->RegisterOperationType("OnRecordingStart", "chat.start");
  native->RegisterOperationType("OnRecordingFinish", "chat.voice");
  // The ids are registered before the recording begins, so both the start and the finish event go
  // out under them.
  engine::Microphone::UseWav(SineWav(dir, 16000, 1));
  ASSERT_TRUE(Record(kWide, -1, 15));
  const auto notes = Notifications();
  ASSERT_EQ(notes.size(), 2u);
  // Searching backwards from position 0 can match only at the start of the string, so this is a
  // prefix test. The second note has length 0 because 15 frames are 0.5 s, which rounds to the
  // even 0.
  EXPECT_EQ(notes[0].rfind("script notify chat.start {", 0), 0u) << notes[0];
  EXPECT_EQ(notes[1].rfind("script notify chat.voice length=0", 0), 0u) << notes[1];
}

TEST_F(CaptureTest, ACancelledRecordingLeavesNothingForTheNext) {
  engine::Microphone::UseWav(SineWav(dir, 32000, 2));
  // This recording is the reference. The comparison at the end covers whole records, so frame
  // numbers, encoder state and leftover samples must all start over after a cancel.
  auto fresh = Record(kUltraWide, -1, 30);
  ASSERT_TRUE(fresh);
  Lua().Call("Record", kUltraWide, -1.0f);
  // Stopping in mid-frame is the point: 960 samples are 640 plus 320, and a leftover half would
  // shift every frame of the next recording.
  Frames(1);  // three chunks: one frame and half of the next
  Lua().Call("Cancel");
  auto next = Record(kUltraWide, -1, 30);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->byteData, fresh->byteData);
}

TEST_F(CaptureTest, ScriptsMakeMessagesAndGetDecodeErrorsAsLuaErrors) {
  using tabla::testing::LuaErrorOf;
  using tabla::testing::LuaEval;
  // The zero byte and the byte 255 show that the data crosses between Lua and C++ by length,
  // neither cut at a zero nor changed as text.
  EXPECT_EQ(LuaEval<std::string>(Lua(),
                                 "(function() local v = VoiceData(); v.length = 2; v.byteData = 'a\\0\\255'; "
                                 "return v.length .. ':' .. #v.byteData .. ':' .. v.byteData:byte(3) end)()"),
            "2:3:255");
  // One whole record: length 13, index 5 in eight bytes, rate 16 and three payload bytes. The raw
  // literal leaves the backslashes for Lua, which reads them as decimal escapes.
  const std::string record = R"('\13\5\0\0\0\0\0\0\0\16\1\2\3')";
  EXPECT_NE(LuaErrorOf(Lua(), "MicrophoneManager.Instance():Decode(0, " + record + ")")
                .find("0 seconds has no samples"),
            std::string::npos);
  EXPECT_EQ(
      LuaEval<std::string>(Lua(), "(function() local c = MicrophoneManager.Instance():Decode(2, " + record +
                                      "); return c.name .. ' ' .. c.samples .. ' ' .. c.frequency .. ' ' .. "
                                      "c.channels .. ' ' .. c.length end)()"),
      "vc 32000 16000 1 2");
}

class RecordingJava final : public JavaUtilLink {
 public:
  void RequestRecordPermission() override { ++requests; }
  int requests = 0;
};

TEST_F(CaptureTest, WithoutADeviceTheHostAsksForThePermissionAndTheScriptsHearNothing) {
  engine::Microphone::UseNone();
  env.logs.clear();
  Lua().Call("Record", kWide, -1.0f);  // off Android the request fails: logged, nothing else
  EXPECT_EQ(env.Messages(engine::LogType::Warning),
            (std::vector<std::string>{
                "StartRecording():  no  devices can use!",
                "com.quenlix.util.Util.RequestRecordPermission: no Java side on this platform"}));
  // The test keeps its own pointer, so the counter can still be read once the link has been
  // uninstalled.
  auto java = std::make_shared<RecordingJava>();
  JavaUtilLink::Install(java);
  Lua().Call("Record", kWide, -1.0f);
  // Uninstalled before the check, so a failure cannot leave this object in place for other tests.
  JavaUtilLink::Install(nullptr);
  EXPECT_EQ(java->requests, 1);
  // Some frames pass before the finish, so a recording that had started after all would show up as
  // a notification.
  Frames(5);
  Lua().Call("Finish");
  EXPECT_TRUE(Notifications().empty());
}

TEST_F(CaptureTest, SimulatedLossDropsExactlyTheFramesWhoseDrawIsAtMostPacketLoss) {
  engine::Microphone::UseWav(SineWav(dir, 16000, 3));
  // The capture and the replay below start from the same seed, so the test holds only if nothing
  // else draws from the global generator while recording.
  engine::Random::InitState(1234);
  auto data = Record(kWide, 0.1f, 60);
  ASSERT_TRUE(data);
  engine::RandomGenerator replay(1234);
  // Dropped frames still use up their number, so the expected list has gaps instead of being
  // renumbered.
  std::vector<uint64_t> expected;
  for (uint64_t i = 0; i < 100; ++i)  // 2 s: 100 frames encoded, one draw each
    if (replay.value() > 0.1f) expected.push_back(i);
  EXPECT_EQ(Indices(Records(*data)), expected);
  // Guards against a seed that drops nothing, with which the comparison would prove little.
  EXPECT_LT(expected.size(), 100u);
}

}  // namespace
}  // namespace tabla::voice
