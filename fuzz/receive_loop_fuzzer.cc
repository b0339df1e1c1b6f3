// The receive loop fed an arbitrary byte stream in arbitrary pieces, and every message it yields
// handled as the per-frame dispatch does. The events must be Connected, Data..., Disconnected.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/base/log.h"
#include "net/tcp/aes_ecb.h"
#include "net/tcp/common.h"
#include "net/tcp/input_packet.h"

using namespace tabla::tcp;

namespace {

// Reads the stream in pieces whose sizes come from the input's first bytes.
class PieceStream final : public NetworkStream {
 public:
  PieceStream(std::string_view pieces, std::string_view bytes) : pieces_(pieces), bytes_(bytes) {}
  long Read(char* buffer, size_t size) override {
    if (bytes_.empty()) return 0;
    size_t piece = pieces_.empty() ? bytes_.size() : static_cast<unsigned char>(pieces_[next_++ % pieces_.size()]) + 1;
    piece = std::min({piece, size, bytes_.size()});
    std::memcpy(buffer, bytes_.data(), piece);
    bytes_.remove_prefix(piece);
    return static_cast<long>(piece);
  }
  bool Write(const char*, size_t, std::string*) override { return true; }
  void Close() override {}

 private:
  std::string_view pieces_;
  std::string_view bytes_;
  size_t next_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetStderrSink(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const size_t piece_count = std::min<size_t>(data[0] % 16, size - 1);
  const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
  PieceStream stream(all.substr(0, piece_count), all.substr(piece_count));
  Common::MessageQueue queue;
  Common::ReceiveLoop(0, stream, queue, 65536);
  Packet::SetEncrypt(true, "0123456789abcdef");
  Message m;
  if (!queue.try_dequeue(m) || m.eventType != EventType::Connected) std::abort();
  bool ended = false;
  while (queue.try_dequeue(m)) {
    if (ended) std::abort();
    if (m.eventType == EventType::Disconnected) {
      ended = true;
      continue;
    }
    if (m.eventType != EventType::Data || m.data.size() > 65536) std::abort();
    if (m.data.size() < 10) continue;  // dropped by the dispatch
    try {
      InputPacket p(m.data, static_cast<int>(m.data.size()));
      (void)p.Body();
    } catch (const CipherError&) {
    }
  }
  if (!ended) std::abort();
  return 0;
}
