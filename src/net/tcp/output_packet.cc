/*
 * Builds outgoing packets and frames them for the wire. Both constructors go through Stamp, which
 * draws an index id and fixes the mark, and BufferData later writes the length, the header and the
 * plain or encrypted body into one string.
 */
#include "net/tcp/output_packet.h"

#include <limits>

#include "net/tcp/aes_ecb.h"
#include "net/tcp/little_endian.h"

namespace tabla::tcp {

std::int32_t OutputPacket::GetNextIndexID() {
  // Tested before the increment because signed overflow is undefined.
  if (s_indexid == std::numeric_limits<std::int32_t>::max()) {
    s_indexid = 10000;
  } else {
    ++s_indexid;
  }
  return s_indexid;
}

OutputPacket::OutputPacket(int cmdId, int size) {
  Stamp(cmdId);
  m_pBuffer.emplace();
  if (size > 0) m_pBuffer->reserve(static_cast<size_t>(size));
}

OutputPacket::OutputPacket(int cmdId, std::string body) {
  // Runs before the size check, so a body that is refused still uses up an index id.
  Stamp(cmdId);
  if (body.size() > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()) - 14) {
    throw PacketError("packet body too large");
  }
  m_iBodyLen = static_cast<std::int32_t>(body.size());
  m_iBufferIdx = m_iBodyLen;
  m_pBuffer = std::move(body);
}

void OutputPacket::Stamp(int cmdId) {
  m_iCmdId = static_cast<std::uint16_t>(cmdId);
  m_iIndexId = GetNextIndexID();
  m_iMarkCode = static_cast<std::int16_t>(CacheMark);
}

std::optional<std::string> OutputPacket::BufferData() const {
  if (m_iCmdId == 0) return std::nullopt;
  const std::string& body = Body();
  // An empty body goes out unencrypted although the header still carries the mark.
  const bool encrypt = m_iBodyLen > 0 && m_iMarkCode == static_cast<std::int16_t>(MarkType::Encrypt);
  // PKCS#7 always adds padding: the next multiple of 16 above the plain size.
  const size_t wire_size = encrypt ? (body.size() / 16 + 1) * 16 : body.size();
  if (wire_size > static_cast<size_t>(std::numeric_limits<std::int32_t>::max()) - 14) {
    throw PacketError("packet body too large");
  }
  std::string out;
  out.reserve(PACK_LENGTH + HEAD_LENGTH + wire_size);
  out.resize(PACK_LENGTH + HEAD_LENGTH);
  // Written before the body, so wire_size must equal what the encryption appends. An encrypted
  // 5-byte body takes 16 bytes, giving a length field of 26 and 30 bytes in total.
  WriteInt32(out.data(), static_cast<std::int32_t>(wire_size + HEAD_LENGTH));
  WriteUInt16(out.data() + 4, m_iCmdId);
  WriteInt32(out.data() + 6, m_iIndexId);
  WriteInt16(out.data() + 10, m_iMarkCode);
  WriteInt16(out.data() + 12, m_iErrCode);
  if (encrypt) {
    AesEcbEncryptAppend(EncryptCode, body, &out);
  } else {
    out += body;
  }
  return out;
}

}  // namespace tabla::tcp
