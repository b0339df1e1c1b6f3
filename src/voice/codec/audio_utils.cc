/*
 * Maps frequency modes to sample rates and converts buffers between rates by repeating or skipping
 * samples, without interpolation.
 */
#include "voice/codec/audio_utils.h"

#include "voice/containers/fast_list.h"

namespace tabla::voice {

int SpeexFrequencyProvider::GetFrequency(FrequencyMode mode) const {
  switch (mode) {
    case FrequencyMode::Narrow:
      return 8000;
    case FrequencyMode::UltraWide:
      return 32000;
    default:
      return 16000;
  }
}

int AudioUtils::GetFrequency(FrequencyMode mode) {
  if (FrequencyProvider) return FrequencyProvider->GetFrequency(mode);
  return SpeexFrequencyProvider().GetFrequency(mode);
}

void AudioUtils::Resample(BigArray<float>& samples, int old_rate, int new_rate) {
  // Rejecting a new rate of 0 also keeps the division below valid.
  if (old_rate == new_rate || new_rate <= 0) return;
  const float ratio = static_cast<float>(old_rate) / static_cast<float>(new_rate);
  const size_t length = samples.Length();
  // Results are collected apart because upsampling in place would overwrite samples still to be
  // read: a ratio of 0.5 reads indices 0, 0, 1, 1.
  auto scratch = FastList<float>::Obtain();
  for (size_t c = 0;; ++c) {
    const auto index = static_cast<size_t>(ratio * static_cast<float>(c));
    if (index >= length) break;
    scratch->Add(samples.Items()[index]);
  }
  samples.Resize(scratch->Count());
  samples.CopyFrom(scratch->View(), 0, 0, scratch->Count());
}

}  // namespace tabla::voice
