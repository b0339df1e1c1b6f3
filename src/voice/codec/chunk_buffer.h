// ChunkBuffer: the codec's sample accumulator. Samples go in at the back in any amounts; whole frames
// come off the front.
#pragma once

#include <cstddef>
#include <span>

#include "voice/containers/fast_list.h"

namespace tabla::voice {

class ChunkBuffer {
 public:
  void AddSamples(std::span<const float> samples) { buffer_->AddRange(samples); }
  size_t Count() const { return buffer_->Count(); }
  // False, leaving the buffer as it is, unless it holds out.size() samples; else takes them off.
  bool TakeFront(std::span<float> out);
  void Clear() { buffer_->Clear(); }

 private:
  FastList<float>::Pooled buffer_ = FastList<float>::Obtain();
};

}  // namespace tabla::voice
