// FrequencyMode and AudioUtils: the voice path's sample rates and its nearest-sample resampler.
//
// FrequencyMode: Narrow 8000 Hz, Wide 16000 Hz, UltraWide 32000 Hz. GetFrequency asks the installed
// provider (the codec's answers 8000 for Narrow, 32000 for UltraWide and 16000 for anything else).
//
// Resample(samples, old_rate, new_rate), in place: nothing when the rates are equal; otherwise, with
// r = old_rate / new_rate as a float, output sample c is input sample trunc(r * c) for c = 0, 1, ...
// while that index is below the input's length (320 samples at 8000 Hz become 640 at 16000 Hz).
#pragma once

#include <cstdint>
#include <memory>

#include "voice/containers/big_array.h"

namespace tabla::voice {

enum class FrequencyMode : int32_t { Narrow = 0, Wide = 1, UltraWide = 2 };

class IFrequencyProvider {
 public:
  virtual ~IFrequencyProvider() = default;
  virtual int GetFrequency(FrequencyMode mode) const = 0;
};

class AudioUtils {
 public:
  AudioUtils() = delete;

  // Null until a controller installs one; GetFrequency then uses the codec's rule.
  static inline std::shared_ptr<IFrequencyProvider> FrequencyProvider;
  static int GetFrequency(FrequencyMode mode);

  static void Resample(BigArray<float>& samples, int old_rate, int new_rate);
};

// The codec's rates.
class SpeexFrequencyProvider final : public IFrequencyProvider {
 public:
  int GetFrequency(FrequencyMode mode) const override;
};

}  // namespace tabla::voice
