// OutputPacket: a packet the client sends. Creating one takes the next index id and fixes its mark
// from Packet::CacheMark; BufferData() frames it anew on each call with the key current then.
//
// Index ids run 10001, 10002, ... per process, never reset per connection; 10000 follows
// 2147483647. BodyLength() keeps the plain body size also when the wire body is encrypted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "net/tcp/packet.h"

namespace tabla::tcp {

class OutputPacket : public Packet {
 public:
  // The last index id handed out; the first packet of the process gets 10001.
  static inline std::int32_t s_indexid = 10000;
  static std::int32_t GetNextIndexID();

  // An empty body with room for `size` bytes.
  OutputPacket(int cmdId, int size);
  // A copy of `body` as the body, the write position behind it.
  OutputPacket(int cmdId, std::string body);

  // The whole packet as it goes on the wire; none for command id 0. An encrypted body with a key
  // of the wrong size throws CipherError.
  std::optional<std::string> BufferData() const;

  // Send time in 100-nanosecond ticks, written and read only by round-trip sampling.
  std::int64_t time = 0;

 private:
  void Stamp(int cmdId);
};

}  // namespace tabla::tcp
