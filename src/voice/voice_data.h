// VoiceData: a finished voice message as the scripts get it: its length in whole seconds and its
// record list (record_list.h), an owned copy. Scripts may make one too.
#pragma once

#include <cstdint>
#include <vector>

namespace tabla::voice {

struct VoiceData {
  int32_t length = 0;
  std::vector<uint8_t> byteData;
};

}  // namespace tabla::voice
