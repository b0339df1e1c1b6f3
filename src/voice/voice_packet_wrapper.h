// VoicePacketWrapper: one encoded 20 ms frame of a voice message: its number in the recording, its
// sample rate in kHz (8, 16 or 32) and one Speex frame as the encoder wrote it.
#pragma once

#include <cstdint>
#include <vector>

namespace tabla::voice {

struct VoicePacketWrapper {
  uint64_t Index = 0;
  uint8_t Frequency = 0;
  std::vector<uint8_t> RawData;

  friend bool operator==(const VoicePacketWrapper&, const VoicePacketWrapper&) = default;
};

}  // namespace tabla::voice
