// InputPacket: a received packet, or one made by the scripts over a body they have, with the body
// readers the scripts call.
//
// The parsing constructors check every size against the bytes they are given and throw PacketError
// instead of reading past them; an encrypted body that cannot be decrypted throws CipherError. A
// marked body is decrypted with the current Packet::EncryptCode; BodyLength() then keeps the wire
// (encrypted) size while Body() holds the shorter plain bytes. With isProtoBuf the body goes into
// memBuffer instead and Body() is absent.
//
// Readers are little-endian and advance the read position; reading past the end of the body throws
// PacketError and leaves the position where it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/tcp/packet.h"

namespace tabla::tcp {

class InputPacket : public Packet {
 public:
  // Command id `id` (low 16 bits), body = `input`; index id, mark, error code and BodyLength 0.
  InputPacket(int id, std::string input);
  // A whole packet, length field included: the body starts at 14, body length = length field - 10,
  // and the body counts as encrypted when the whole 16-bit mark equals 1.
  explicit InputPacket(std::string_view input, bool isProtoBuf = false);
  // Packet content without the length field, `lenth` bytes of `input`: the body starts at 10, body
  // length = lenth - 10, and the mark is bit 0 of the byte at offset 6. This is how every received
  // packet is parsed.
  InputPacket(std::string_view input, int lenth, bool isProtoBuf = false);

  std::uint8_t ReadByte();
  std::int16_t ReadShort();
  std::int32_t ReadInt();
  std::int64_t ReadLong();
  std::string ReadByteBuffer(int size);
  // An i32 byte count, then that many bytes of UTF-8 (passed on as they are).
  std::string ReadString();

  std::int32_t ReadPosition() const { return m_iBufferIdx; }
  const std::optional<std::string>& memBuffer() const { return memBuffer_; }

 private:
  void ParseHeader(std::string_view header);
  void TakeBody(std::string_view wire_body, bool encrypted, bool isProtoBuf);
  // The next `size` body bytes; advances the position.
  std::string_view Take(std::int64_t size);

  std::optional<std::string> memBuffer_;
};

}  // namespace tabla::tcp
