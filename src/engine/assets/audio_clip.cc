/*
 * Creates audio clips and copies samples in and out of their ring-like buffer. Create checks the
 * sizes before anything is allocated, and the other methods rely on its limits. GetData and
 * SetData both turn a frame offset into a buffer index with StartIndex and then step float by
 * float, wrapping at the end.
 */
#include "engine/assets/audio_clip.h"

#include <fmt/format.h>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int length_samples, int channels,
                                             int frequency, bool stream, std::string* error) {
  std::string problem;
  if (length_samples < 1) {
    problem = fmt::format("length {} must be at least one sample", length_samples);
  } else if (channels < 1 || channels > kMaxChannels) {
    problem = fmt::format("{} channels is out of range (1 to {})", channels, kMaxChannels);
  } else if (frequency < 1 || frequency > kMaxFrequency) {
    problem = fmt::format("frequency {} Hz is out of range (1 to {})", frequency, kMaxFrequency);
  } else if (static_cast<size_t>(length_samples) * static_cast<size_t>(channels) > kMaxTotalSamples) {
    problem = fmt::format("{} samples of {} channels is more than {} samples in all", length_samples,
                          channels, kMaxTotalSamples);
  }
  if (!problem.empty()) {
    if (error) *error = "AudioClip: " + problem;
    return nullptr;
  }
  // The constructor is public for make_shared, but its Key parameter is a private type, which
  // steers callers to Create and its checks.
  return std::make_shared<AudioClip>(Key(), std::move(name), length_samples, channels, frequency, stream);
}

AudioClip::AudioClip(Key, std::string name, int length_samples, int channels, int frequency, bool stream)
    : Object(std::move(name)),
      samples_(length_samples),
      channels_(channels),
      frequency_(frequency),
      stream_(stream),
      data_(static_cast<size_t>(length_samples) * static_cast<size_t>(channels)) {}

// The second modulo makes negative offsets positive: with 100 stereo frames, -30 becomes frame 70
// and index 140, and 250 becomes frame 50 and index 100. Create guarantees at least one frame, so
// the divisor is not zero.
size_t AudioClip::StartIndex(int offset_samples) const {
  const long long frames = samples_;
  const long long frame = ((offset_samples % frames) + frames) % frames;
  return static_cast<size_t>(frame) * static_cast<size_t>(channels_);
}

// count is in floats, not frames; a count larger than the clip repeats it.
bool AudioClip::GetData(float* out, size_t count, int offset_samples) const {
  if (count == 0) return true;
  if (!out) return false;
  size_t index = StartIndex(offset_samples);
  for (size_t i = 0; i < count; ++i) {
    out[i] = data_[index];
    if (++index == data_.size()) index = 0;
  }
  return true;
}

// When count exceeds the clip, later values overwrite the earlier ones.
bool AudioClip::SetData(const float* data, size_t count, int offset_samples) {
  if (count == 0) return true;
  if (!data) return false;
  size_t index = StartIndex(offset_samples);
  for (size_t i = 0; i < count; ++i) {
    data_[index] = data[i];
    if (++index == data_.size()) index = 0;
  }
  return true;
}

}  // namespace engine
