/*
 * Holds what both packet directions share: the current mark and key, range-checked encryption
 * helpers and access to the body.
 */
#include "net/tcp/packet.h"

#include "net/tcp/aes_ecb.h"

namespace tabla::tcp {
namespace {

std::string_view Range(std::string_view bytes, int offset, int count) {
  // The offset is checked before it is subtracted, so the difference cannot wrap. In 10 bytes,
  // offset 8 with count 3 throws, while offset 10 with count 0 gives an empty view.
  if (offset < 0 || count < 0 || static_cast<size_t>(offset) > bytes.size() ||
      static_cast<size_t>(count) > bytes.size() - static_cast<size_t>(offset)) {
    throw PacketError("byte range (offset " + std::to_string(offset) + ", count " + std::to_string(count) +
                      ") lies outside an array of " + std::to_string(bytes.size()) + " bytes");
  }
  return bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(count));
}

}  // namespace

void Packet::SetEncrypt(bool encrypt, std::string key) {
  CacheMark = encrypt ? MarkType::Encrypt : MarkType::None;
  // The key is replaced even when encryption is turned off.
  EncryptCode = std::move(key);
}

std::string Packet::Encrypt(std::string_view key, std::string_view bytes, int offset, int count) {
  return AesEcbEncrypt(key, Range(bytes, offset, count));
}

std::string Packet::Decrypt(std::string_view key, std::string_view encryptedBytes, int offset, int count) {
  return AesEcbDecrypt(key, Range(encryptedBytes, offset, count));
}

const std::string& Packet::Body() const {
  // Static, so the returned reference stays valid when the packet has no body.
  static const std::string kNone;
  return m_pBuffer ? *m_pBuffer : kNone;
}

}  // namespace tabla::tcp
