/*
 * Checks which lengths, channel counts and frequencies clip creation accepts, what a new clip
 * reports about itself, and how sample reads and writes wrap round the end. Clips come from
 * AudioClip::Create, whose shared pointer is their owner. Offsets into the data count frames,
 * while buffers hold interleaved floats.
 */
#include "engine/assets/audio_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(AudioClipTest, CreateChecksItsArguments) {
  struct Case {
    int length, channels, frequency;
    bool ok;
  };
  // 16 channels pass and 17 fail. The last row has fewer frames than the one before it but three
  // channels, 100,663,296 samples altogether, so it probes the total and not just the length.
  const Case cases[] = {
      {44100, 2, 44100, true},    {1, 1, 1, true},
      {0, 1, 44100, false},       {-5, 1, 44100, false},
      {100, 0, 44100, false},     {100, 17, 44100, false},
      {100, 16, 44100, true},     {100, 1, 0, false},
      {100, 1, 800000, false},    {(1 << 26) + 1, 1, 48000, false},
      {1 << 25, 3, 48000, false},
  };
  for (const auto& c : cases) {
    std::string error;
    auto clip = AudioClip::Create("clip", c.length, c.channels, c.frequency, false, &error);
    EXPECT_EQ(clip != nullptr, c.ok) << c.length << " " << c.channels << " " << c.frequency << ": " << error;
    EXPECT_EQ(error.empty(), c.ok);
  }
}

TEST(AudioClipTest, PropertiesAndIdentity) {
  auto clip = AudioClip::Create("beep", 22050, 2, 44100, true);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->type_name(), "AudioClip");
  EXPECT_EQ(clip->name(), "beep");
  EXPECT_EQ(clip->samples(), 22050);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  // 22050 frames at 44100 a second last 0.5 s. samples() counts frames, so the stereo data holds
  // twice as many floats.
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_TRUE(clip->is_stream());
  EXPECT_EQ(clip->data().size(), 44100u);
  EXPECT_EQ(clip->data()[123], 0.0f);
  // A handle does not own the clip: once the last shared pointer goes, it reads as dead.
  Handle<AudioClip> handle(clip.get());
  clip.reset();
  EXPECT_FALSE(handle.alive());
}

TEST(AudioClipTest, GetAndSetDataWrapAroundTheEnd) {
  // A stereo clip of 4 frames: interleaved indices 0..7.
  auto clip = AudioClip::Create("wrap", 4, 2, 8000, false);
  std::vector<float> ramp = {0, 1, 2, 3, 4, 5, 6, 7};
  ASSERT_TRUE(clip->SetData(ramp, 0));
  struct Case {
    int offset;
    size_t count;
    std::vector<float> want;
  };
  // Offset 3 starts at float 3 * 2 = 6, so six floats come out as 6, 7, 0, 1, 2, 3.
  const Case cases[] = {
      {0, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
      {3, 6, {6, 7, 0, 1, 2, 3}},                  // from the last frame round to the start
      {1, 3, {2, 3, 4}},                           // a partial frame is fine
      {6, 2, {4, 5}},                              // offset past the end wraps
      {-1, 4, {6, 7, 0, 1}},                       // negative counts from the end
      {0, 11, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2}},  // longer than the clip
  };
  for (const auto& c : cases) {
    std::vector<float> got(c.count, -9);
    ASSERT_TRUE(clip->GetData(got, c.offset));
    EXPECT_EQ(got, c.want) << "offset " << c.offset;
  }
  // Written at frame 3, the first two values land at indices 6 and 7 and the rest wrap to 0 and 1.
  const std::vector<float> patch = {0.5f, -0.5f, 0.25f, -0.25f};
  ASSERT_TRUE(clip->SetData(patch, 3));
  EXPECT_EQ(clip->data(), (std::vector<float>{0.25f, -0.25f, 2, 3, 4, 5, 0.5f, -0.5f}));
  // A null buffer is refused when the count is 2 but accepted when it is 0.
  EXPECT_FALSE(clip->GetData(nullptr, 2, 0));
  EXPECT_FALSE(clip->SetData(nullptr, 2, 0));
  EXPECT_TRUE(clip->GetData(nullptr, 0, 0));
}

}  // namespace
}  // namespace engine
