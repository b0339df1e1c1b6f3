/*
 * Copies a full frame out before RemoveRange moves the remaining samples down over its slots.
 */
#include "voice/codec/chunk_buffer.h"

#include <algorithm>

namespace tabla::voice {

bool ChunkBuffer::TakeFront(std::span<float> out) {
  if (buffer_->Count() < out.size()) return false;
  std::copy_n(buffer_->Items(), out.size(), out.begin());
  buffer_->RemoveRange(0, static_cast<std::ptrdiff_t>(out.size()));
  return true;
}

}  // namespace tabla::voice
