/*
 * Parses received packets into header fields and a plain body, then serves typed reads from that
 * body. Both parsing constructors check sizes first, let ParseHeader fill the fields, and pass the
 * body bytes to TakeBody, which decrypts them if marked and stores them. The readers go through
 * Take, which does the bounds check and moves the shared read position.
 */
#include "net/tcp/input_packet.h"

#include <limits>

#include "net/tcp/aes_ecb.h"
#include "net/tcp/little_endian.h"

namespace tabla::tcp {
namespace {

// Offsets inside the packet content (behind the length field).
constexpr size_t kCommandAt = 0;
constexpr size_t kIndexAt = 2;
constexpr size_t kMarkAt = 6;
constexpr size_t kErrorAt = 8;

// Keeps PacketLength() (body length + 14) inside 32 bits.
constexpr size_t kMaxBodySize = static_cast<size_t>(std::numeric_limits<std::int32_t>::max()) - 14;

}  // namespace

// The cast keeps the low 16 bits, so an id of 65537 becomes 1.
InputPacket::InputPacket(int id, std::string input) {
  m_iCmdId = static_cast<std::uint16_t>(id);
  m_pBuffer = std::move(input);
}

InputPacket::InputPacket(std::string_view input, bool isProtoBuf) {
  const size_t header_end = PACK_LENGTH + HEAD_LENGTH;
  if (input.size() < header_end) {
    throw PacketError("packet of " + std::to_string(input.size()) +
                      " bytes is shorter than the 14-byte header");
  }
  const std::int32_t length = ReadInt32(input.data());
  // The earlier size check and the first test here keep both subtractions from going below zero.
  // With 19 bytes given, 5 are left behind the header: a length field of 15 fits, 16 throws. Bytes
  // beyond the stated length are ignored.
  if (length < HEAD_LENGTH || static_cast<size_t>(length) - HEAD_LENGTH > input.size() - header_end) {
    throw PacketError("packet length field " + std::to_string(length) + " does not fit a packet of " +
                      std::to_string(input.size()) + " bytes");
  }
  std::string_view content = input.substr(PACK_LENGTH);
  ParseHeader(content);
  TakeBody(content.substr(HEAD_LENGTH, static_cast<size_t>(length) - HEAD_LENGTH), m_iMarkCode == 1,
           isProtoBuf);
}

InputPacket::InputPacket(std::string_view input, int lenth, bool isProtoBuf) {
  if (lenth < HEAD_LENGTH || static_cast<size_t>(lenth) > input.size()) {
    throw PacketError("packet content of " + std::to_string(lenth) + " bytes (of " +
                      std::to_string(input.size()) + " given) has no complete 10-byte header");
  }
  std::string_view content = input.substr(0, static_cast<size_t>(lenth));
  ParseHeader(content);
  // Replaces the 16-bit mark that ParseHeader has just stored, so it must follow that call. A mark
  // of 3 becomes 1 here and the body is decrypted, while the other parsing constructor keeps 3 and
  // takes the body as plain.
  m_iMarkCode = static_cast<std::int16_t>(static_cast<unsigned char>(content[kMarkAt]) & 1);
  TakeBody(content.substr(HEAD_LENGTH), m_iMarkCode == 1, isProtoBuf);
}

void InputPacket::ParseHeader(std::string_view header) {
  m_iCmdId = ReadUInt16(header.data() + kCommandAt);
  m_iIndexId = ReadInt32(header.data() + kIndexAt);
  m_iMarkCode = ReadInt16(header.data() + kMarkAt);
  m_iErrCode = ReadInt16(header.data() + kErrorAt);
}

void InputPacket::TakeBody(std::string_view wire_body, bool encrypted, bool isProtoBuf) {
  if (wire_body.size() > kMaxBodySize) throw PacketError("packet body too large");
  m_iBodyLen = static_cast<std::int32_t>(wire_body.size());
  // An empty body skips decryption even when marked, since padded ciphertext has at least one
  // block; OutputPacket likewise sends an empty body unencrypted.
  std::string body =
      encrypted && !wire_body.empty() ? AesEcbDecrypt(EncryptCode, wire_body) : std::string(wire_body);
  if (isProtoBuf) {
    memBuffer_ = std::move(body);
  } else {
    m_pBuffer = std::move(body);
  }
  m_iBufferIdx = 0;
}

// The returned view points into the body and copies nothing, so it holds until the body changes.
// The position moves after the check: at position 8 of a 10-byte body, a read of 4 throws and the
// position stays 8.
std::string_view InputPacket::Take(std::int64_t size) {
  const std::string& body = Body();
  const auto available = static_cast<std::int64_t>(body.size()) - m_iBufferIdx;
  if (size < 0 || size > available) {
    throw PacketError("read of " + std::to_string(size) + " bytes at position " +
                      std::to_string(m_iBufferIdx) + " passes the end of a body of " +
                      std::to_string(body.size()) + " bytes");
  }
  std::string_view out =
      std::string_view(body).substr(static_cast<size_t>(m_iBufferIdx), static_cast<size_t>(size));
  m_iBufferIdx += static_cast<std::int32_t>(size);
  return out;
}

std::uint8_t InputPacket::ReadByte() {
  return static_cast<std::uint8_t>(Take(BYTE_LENGTH)[0]);
}
std::int16_t InputPacket::ReadShort() {
  return ReadInt16(Take(SHORT_LENGTH).data());
}
std::int32_t InputPacket::ReadInt() {
  return ReadInt32(Take(INT_LENGTH).data());
}
std::int64_t InputPacket::ReadLong() {
  return ReadInt64(Take(LONG_LENGTH).data());
}

std::string InputPacket::ReadByteBuffer(int size) {
  return std::string(Take(size));
}

std::string InputPacket::ReadString() {
  const std::int32_t start = m_iBufferIdx;
  const std::int32_t count = ReadInt();
  try {
    return std::string(Take(count));
  } catch (const PacketError&) {
    // ReadInt has already moved past the count, so a failed body read must step back over it. A
    // count of 50 in a 10-byte body read from position 0 leaves the position at 0, not 4.
    m_iBufferIdx = start;
    throw;
  }
}

}  // namespace tabla::tcp
