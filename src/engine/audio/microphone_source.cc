/*
 * Turns WAV bytes into one mono track and serves stretches of it at a requested capture rate.
 * Decoding and mixing happen once, in FromWav; Fill only reads the result and takes its position
 * from the caller, so no cursor is kept between calls.
 */
#include "engine/audio/microphone_source.h"

#include <algorithm>

#include "engine/assets/wav.h"

namespace engine {

std::shared_ptr<const MicrophoneSource> MicrophoneSource::FromWav(std::span<const uint8_t> bytes,
                                                                  std::string name, std::string* error) {
  WavAudio wav;
  if (!DecodeWav(bytes, &wav, error)) return nullptr;
  auto source = std::make_shared<MicrophoneSource>();
  source->name_ = std::move(name);
  source->frequency_ = wav.frequency;
  const size_t channels = static_cast<size_t>(wav.channels);
  const size_t frames = wav.samples.size() / channels;
  source->mono_.resize(frames);
  for (size_t f = 0; f < frames; ++f) {
    float sum = 0;
    for (size_t c = 0; c < channels; ++c) sum += wav.samples[f * channels + c];
    // Averaging keeps the mix within the range of its channels: a stereo frame of 0.5 and 0.1
    // becomes 0.3.
    source->mono_[f] = channels == 1 ? sum : sum / static_cast<float>(channels);
  }
  return source;
}

void MicrophoneSource::Fill(std::span<float> out, int64_t first, int rate) const {
  // Zeroing first means each early exit below leaves silence in the rest of out.
  std::fill(out.begin(), out.end(), 0.0f);
  if (mono_.empty() || rate <= 0 || first < 0) return;
  const int64_t n = static_cast<int64_t>(mono_.size());
  if (rate == frequency_) {
    for (size_t i = 0; i < out.size(); ++i) {
      const int64_t at = first + static_cast<int64_t>(i);
      if (at >= n) break;
      out[i] = mono_[static_cast<size_t>(at)];
    }
    return;
  }
  // Position in the file: (first + i) * frequency / rate, split into a whole index and a fraction.
  for (size_t i = 0; i < out.size(); ++i) {
    // For a 24000 Hz file captured at 48000, sample 3 gives scaled 72000, so at is 1 and fraction
    // 0.5: halfway between file samples 1 and 2.
    const int64_t scaled = (first + static_cast<int64_t>(i)) * frequency_;
    const int64_t at = scaled / rate;
    if (at >= n) break;
    const float fraction = static_cast<float>(scaled % rate) / static_cast<float>(rate);
    // The last sample has no successor, so it fades towards 0.
    const float next = at + 1 < n ? mono_[static_cast<size_t>(at + 1)] : 0.0f;
    out[i] = mono_[static_cast<size_t>(at)] * (1.0f - fraction) + next * fraction;
  }
}

}  // namespace engine
