// AudioClip: a sound the engine hands out by identity (held by std::shared_ptr), kept in memory as
// interleaved float samples, nominally in [-1, 1].
//
// "Samples" counts frames, one sample per channel: samples() is the clip's length in frames and
// offsets are in frames. GetData and SetData move `count` interleaved floats starting at frame
// `offset_samples` and wrap around the end of the clip back to its start (as the engines do);
// the offset itself is taken modulo the length, so a negative one counts from the end.
// A streamed clip is flagged as such and otherwise behaves the same. Main thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class AudioClip : public Object {
  struct Key {
    explicit Key() = default;
  };

 public:
  static constexpr int kMaxChannels = 16;
  static constexpr int kMaxFrequency = 768000;
  // Frames times channels: 256 MiB of floats.
  static constexpr size_t kMaxTotalSamples = size_t{1} << 26;

  // nullptr (and *error says why, when given) unless length_samples >= 1, channels in
  // [1, kMaxChannels], frequency in [1, kMaxFrequency] and the clip within kMaxTotalSamples.
  // The samples start silent.
  static std::shared_ptr<AudioClip> Create(std::string name, int length_samples, int channels, int frequency,
                                           bool stream, std::string* error = nullptr);

  AudioClip(Key, std::string name, int length_samples, int channels, int frequency, bool stream);

  std::string_view type_name() const override { return "AudioClip"; }

  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // In seconds.
  float length() const { return static_cast<float>(samples_) / static_cast<float>(frequency_); }
  bool is_stream() const { return stream_; }

  // False only when out is null and count is not 0.
  bool GetData(float* out, size_t count, int offset_samples) const;
  bool GetData(std::span<float> out, int offset_samples) const {
    return GetData(out.data(), out.size(), offset_samples);
  }
  // False only when data is null and count is not 0.
  bool SetData(const float* data, size_t count, int offset_samples);
  bool SetData(std::span<const float> data, int offset_samples) {
    return SetData(data.data(), data.size(), offset_samples);
  }

  // All samples, interleaved.
  const std::vector<float>& data() const { return data_; }

 private:
  size_t StartIndex(int offset_samples) const;

  int samples_;
  int channels_;
  int frequency_;
  bool stream_;
  std::vector<float> data_;
};

}  // namespace engine
