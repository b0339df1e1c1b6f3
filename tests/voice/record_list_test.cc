// The record list: its layout, lists from other players that cannot be trusted, and Decode into the
// player's clip.
#include "voice/record_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/scene/world.h"
#include "support/log_capture.h"
#include "voice/codec/speex_codec.h"
#include "voice/microphone_manager.h"

namespace tabla::voice {
namespace {

using Bytes = std::vector<uint8_t>;

// EXPECT is used because ASSERT cannot appear in a function that returns a value. The bytes are
// copied out before the pooled list is released.
Bytes Write(const std::vector<VoicePacketWrapper>& frames) {
  auto list = FastList<uint8_t>::Obtain();
  for (const auto& f : frames) EXPECT_TRUE(WriteRecord(f, *list));
  return list->ToArray();
}

// Collects the records up to the point where reading stops; a malformed tail shows up as a shorter
// result, not as an error.
std::vector<VoicePacketWrapper> Read(const Bytes& list) {
  std::vector<VoicePacketWrapper> out;
  ReadRecords(list, [&](VoicePacketWrapper&& f, size_t) { out.push_back(std::move(f)); });
  return out;
}

// The length byte counts the whole record, itself included: 1 + 8 + 1 + 3 = 13, or 0x0D. The
// header alone is therefore 10 bytes.
TEST(RecordListTest, ARecordIsItsLengthIndexRateAndPayload) {
  EXPECT_EQ(Write({{5, 16, {0xAA, 0xBB, 0xCC}}}),
            (Bytes{0x0D, 0x05, 0, 0, 0, 0, 0, 0, 0, 0x10, 0xAA, 0xBB, 0xCC}));

  // The sizes cover an empty payload and the largest one possible, since 245 + 10 = 255 just fits
  // the length byte.
  std::vector<VoicePacketWrapper> frames;
  for (uint64_t index : {uint64_t{0}, uint64_t{0x0102030405060708}, std::numeric_limits<uint64_t>::max()})
    for (uint8_t rate : {8, 16, 32})
      for (size_t size : {0, 1, 245})
        frames.push_back({index, rate, Bytes(size, static_cast<uint8_t>(size + rate))});
  const Bytes list = Write(frames);
  EXPECT_EQ(Read(list), frames);
  // The nine records with index 0 come first: three rates, each with records of 10, 11 and 255
  // bytes, 828 in all. One more byte skips the length of the tenth record and lands on the lowest
  // byte of its index.
  EXPECT_EQ(list[3 * (10 + 11 + 255) + 1], 0x08) << "little-endian index";

  // A payload the length byte cannot hold is refused, not wrapped.
  auto out = FastList<uint8_t>::Obtain();
  // 246 + 10 = 256 would wrap to a length of 0, which a reader takes as the end of the list. The
  // refusal must also leave no partial bytes behind.
  EXPECT_FALSE(WriteRecord({1, 16, Bytes(246, 1)}, *out));
  EXPECT_EQ(out->Count(), 0u);
}

TEST(RecordListTest, AListEndsAtTheFirstRecordThatCannotBeRead) {
  const Bytes good = Write({{0, 16, {1, 2, 3}}});
  // A length below the 10 header bytes ends the list, and so does one that reaches past the last
  // byte, such as 0x14 = 20 with only 12 bytes there. No good record follows the cut-off tails,
  // because its bytes would fill up the missing part and make them readable.
  struct Case {
    const char* what;
    Bytes tail;
    bool more;  // a good record follows, never reached
  } cases[] = {
      {"length 0", {0x00, 0x01, 0x02}, true},
      {"length 9", {0x09, 0, 0, 0, 0, 0, 0, 0, 0, 0x10}, true},
      {"a truncated record", {0x14, 1, 0, 0, 0, 0, 0, 0, 0, 0x10, 7, 7}, false},
      {"a header cut short", {0x0B, 1, 0}, false},
      {"a length past the end", {0xFF}, false},
  };
  for (const Case& c : cases) {
    Bytes list = good;
    list.insert(list.end(), c.tail.begin(), c.tail.end());
    if (c.more) list.insert(list.end(), good.begin(), good.end());
    EXPECT_EQ(Read(list).size(), 1u) << c.what;
  }
}

// Decode in a world of its own: the player's clip as the scripts get it back.
class DecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = MicrophoneManager::Instance();
    SpeexCodec codec(false, 4);
    // Six frames of 320 samples at 16 kHz, encoded once per test so that the tests can pick
    // payloads by number.
    std::vector<float> sine(320 * 6);
    for (size_t i = 0; i < sine.size(); ++i) sine[i] = 0.4f * std::sin(static_cast<float>(i) * 0.07f);
    codec.OnAudioAvailable(sine);
    while (auto frame = codec.GetNextEncodedFrame(16000)) frames.push_back(std::move(*frame));
  }
  // The frames with these payload numbers, numbered by `indices`.
  Bytes List(std::vector<size_t> payloads, std::vector<uint64_t> indices, uint8_t rate = 16) {
    // Only the payload of an encoded frame is reused; number and rate are set by the caller, which
    // allows gaps, repeats and wrong rates. `indices` needs at least as many entries as
    // `payloads`, as it is read without a check.
    std::vector<VoicePacketWrapper> out;
    for (size_t i = 0; i < payloads.size(); ++i)
      out.push_back({indices[i], rate, frames[payloads[i]].RawData});
    return Write(out);
  }
  // Returns the samples by value, so a result stays usable after a later Decode destroys the clip
  // it came from.
  std::vector<float> Decoded(int seconds, const Bytes& list) {
    return manager->Decode(seconds, list)->data();
  }

  // Declared before the world, so it is constructed first and destroyed last, and captures
  // messages from the world's whole life.
  tabla::testing::LogCapture log;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  MicrophoneManager* manager = nullptr;
  std::vector<VoicePacketWrapper> frames;
};

TEST_F(DecodeTest, RecordsDecodeBackToBackIntoANewClip) {
  // The handle turns false once its clip is destroyed, which a plain pointer could not show.
  engine::Handle<engine::AudioClip> first(manager->GetComponent<KestroAudioPlayer>()->GetAudioClip());
  ASSERT_TRUE(first);
  EXPECT_EQ(first->samples(), 16000 * 40);
  EXPECT_EQ(manager->Decode(2, {}), first.get()) << "an empty list leaves the clip";

  const auto one = Decoded(1, List({0}, {0}));
  EXPECT_FALSE(first) << "the previous clip is destroyed";
  ASSERT_EQ(one.size(), 16000u);
  // One frame fills the first 320 samples, and the rest of the 16000 must be silence.
  EXPECT_NE(std::vector<float>(one.begin(), one.begin() + 320), std::vector<float>(320, 0.0f));
  EXPECT_EQ(std::vector<float>(one.begin() + 320, one.end()), std::vector<float>(16000 - 320, 0.0f));

  // The baseline for the next three checks. Concealing the gap at index 2 would push the last
  // frame back by 320 samples, and decoding the repeat would do the same.
  const auto consecutive = Decoded(1, List({0, 1, 2}, {0, 1, 2}));
  EXPECT_EQ(Decoded(1, List({0, 1, 2}, {0, 1, 3})), consecutive) << "a gap is not concealed";
  EXPECT_EQ(Decoded(1, List({0, 1, 1, 2}, {0, 1, 1, 2})), consecutive) << "a repeated frame is decoded once";
  EXPECT_EQ(Decoded(1, List({0, 1, 2}, {0, 1, 2})), consecutive) << "each message decodes afresh";
  EXPECT_EQ(std::vector<float>(consecutive.begin() + 960, consecutive.end()),
            std::vector<float>(16000 - 960, 0.0f));
  auto* clip = manager->GetComponent<KestroAudioPlayer>()->GetAudioClip();
  EXPECT_EQ(clip->name(), "vc");
  EXPECT_EQ(clip->frequency(), 16000);
  EXPECT_FALSE(manager->GetComponent<KestroAudioPlayer>()->PlayingSound()) << "Decode does not play";
}

TEST_F(DecodeTest, MutedOrIgnoredFramesGiveAFreshSilentClip) {
  const Bytes list = List({0, 1}, {0, 1});
  manager->Mute = true;
  auto* before = manager->GetComponent<KestroAudioPlayer>()->GetAudioClip();
  auto* muted = manager->Decode(2, list);
  // Even when nothing is audible the clip is replaced, so sound from an earlier message cannot
  // remain in it.
  EXPECT_NE(muted, before);
  EXPECT_EQ(muted->data(), std::vector<float>(32000, 0.0f));
  // The last record has index 1, so 2 is expected next even though nothing was written.
  EXPECT_EQ(manager->nextExpectedIndex(), 2u) << "counted while muted";
  // Mute is switched off first, so the silence that follows can only come from DebugAudio.
  manager->Mute = false;
  manager->DebugAudio = false;
  EXPECT_EQ(Decoded(1, list), std::vector<float>(16000, 0.0f));
}

TEST_F(DecodeTest, BadRatesAndLengthsAreErrors) {
  // A record of an unknown rate is skipped with an error; the clip takes the first good record's rate.
  const auto expected = Decoded(1, List({0, 1}, {0, 1}));
  // The bad record has index 0, like the first good one. If it were counted before being skipped,
  // the good frame would be dropped as a repeat and the result would differ.
  Bytes list = List({0}, {0}, 44);
  const Bytes good = List({0, 1}, {0, 1});
  list.insert(list.end(), good.begin(), good.end());
  // Drops earlier messages so that exactly one error is counted for this Decode.
  log.clear();
  EXPECT_EQ(Decoded(1, list), expected);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, engine::LogType::Error);
  EXPECT_NE(log[0].message.find("rate 44 kHz"), std::string::npos) << log[0].message;

  auto* kept = manager->GetComponent<KestroAudioPlayer>()->GetAudioClip();
  // The last value would need 1048576 * 16000 samples, far beyond a 32-bit count. All three must
  // be rejected before the old clip is touched.
  for (int seconds : {0, -3, 1 << 20}) {
    EXPECT_THROW(manager->Decode(seconds, good), std::invalid_argument) << seconds;
    EXPECT_EQ(manager->GetComponent<KestroAudioPlayer>()->GetAudioClip(), kept) << "the clip stays";
  }
}

TEST_F(DecodeTest, FramesTheDecoderRefusesAreSilent) {
  // A record without payload is the end of the stream to Speex: its frame stays silent, whatever the
  // scratch memory held before.
  Decoded(1, List({0, 1, 2}, {0, 1, 2}));
  Bytes list = List({0}, {0});
  // A record of just the 10 header bytes is still valid for the list reader, so it reaches the
  // decoder and does not end the list.
  const Bytes empty = Write({{1, 16, {}}});
  const Bytes last = List({2}, {2});
  list.insert(list.end(), empty.begin(), empty.end());
  list.insert(list.end(), last.begin(), last.end());
  const auto decoded = Decoded(1, list);
  EXPECT_EQ(std::vector<float>(decoded.begin() + 320, decoded.begin() + 640), std::vector<float>(320, 0.0f));
  // The refused frame still takes up its 320 samples, so the next one lands at 640 and decodes to
  // sound.
  EXPECT_NE(std::vector<float>(decoded.begin() + 640, decoded.begin() + 960), std::vector<float>(320, 0.0f));
}

TEST_F(DecodeTest, ConcealmentWhilePlayingStopsAtAClipsWorth) {
  manager->Decode(1, List({0, 1, 2}, {0, 1, 2}));
  auto* player = manager->GetComponent<KestroAudioPlayer>();
  // Concealment applies only while the player is playing; Decode alone leaves gaps unfilled.
  player->Play("");
  ASSERT_TRUE(player->PlayingSound());
  // A frame numbered far ahead: one concealment frame per missing number, but never more than fill
  // the clip (16000 / 320 + 1), then the frame itself.
  manager->ReceiveAudioData({uint64_t{1} << 60, 16, frames[3].RawData});
  // 3 decoded frames, 51 concealment frames and the received one make 55 * 320 = 17600 samples.
  EXPECT_EQ(player->totalWritten(), 3 * 320 + (16000 / 320 + 1) * 320 + 320);
  // The expected number jumps past the received frame despite the cap, so the next frame in order
  // is not taken for another huge gap.
  EXPECT_EQ(manager->nextExpectedIndex(), (uint64_t{1} << 60) + 1);
}

TEST(SpeexCodecTest, SamplesBeyondFullScaleSaturate) {
  // Out-of-range samples become the 16-bit extremes, not their wrapped low bits.
  auto encode = [](float level) {
    // Each call uses a new codec, because an encoder carries state from frame to frame and equal
    // inputs could otherwise give different bytes.
    SpeexCodec codec(false, 4);
    codec.OnAudioAvailable(std::vector<float>(320, level));
    return codec.GetNextEncodedFrame(16000)->RawData;
  };
  // Scaled by 32767, 1.5 is about 49150, whose low 16 bits read as a signed number are -16386;
  // saturating gives 32767, the same as 1.0.
  EXPECT_EQ(encode(1.5f), encode(1.0f));
  // The right-hand level scales to exactly -32768, the lowest 16-bit value, where -3.0 must end up
  // too.
  EXPECT_EQ(encode(-3.0f), encode(-32768.0f / 32767.0f));
  // Shows that the encoder tells the two extremes apart, without which the equalities above would
  // mean little.
  EXPECT_NE(encode(1.0f), encode(-1.0f));
}

}  // namespace
}  // namespace tabla::voice
