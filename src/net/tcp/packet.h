// Packet: one message between the client and the game server, and the process-wide body
// encryption switch.
//
// Wire layout, little-endian: length i32 (bytes after itself: 10 + wire body size), command id u16,
// index id i32, mark i16 (bit 0: body encrypted), error code i16, body. The 10 + n bytes behind the
// length field are the packet content. Bodies of marked packets are AES-ECB encrypted with the key
// text of SetEncrypt (see aes_ecb.h: obfuscation, not security); an empty body always goes plain.
//
// CacheMark and EncryptCode change only through SetEncrypt: the mark applies to packets created
// afterwards, the key to every packet framed or parsed afterwards. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabla::tcp {

// A packet that cannot be parsed, or a read past the end of its body.
class PacketError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Packet {
 public:
  enum class MarkType : std::int32_t { None = 0, Encrypt = 1, Zip = 2 };

  static constexpr int PACK_LENGTH = 4;
  static constexpr int HEAD_LENGTH = 10;
  static constexpr int BYTE_LENGTH = 1;
  static constexpr int SHORT_LENGTH = 2;
  static constexpr int INT_LENGTH = 4;
  static constexpr int LONG_LENGTH = 8;

  static inline MarkType CacheMark = MarkType::None;
  // The key text; never logged.
  static inline std::string EncryptCode;

  static void SetEncrypt(bool encrypt, std::string key);
  // New arrays of the `count` bytes at `offset`, encrypted or decrypted with `key`. Throw CipherError
  // (bad key, bad ciphertext) or PacketError (a range outside `bytes`).
  static std::string Encrypt(std::string_view key, std::string_view bytes, int offset, int count);
  static std::string Decrypt(std::string_view key, std::string_view encryptedBytes, int offset, int count);

  Packet() = default;
  virtual ~Packet() = default;

  std::int32_t PacketLength() const { return m_iBodyLen + PACK_LENGTH + HEAD_LENGTH; }
  std::int32_t BodyLength() const { return m_iBodyLen; }
  std::uint16_t CommandID() const { return m_iCmdId; }
  std::int32_t IndexID() const { return m_iIndexId; }
  std::int16_t MarkCode() const { return m_iMarkCode; }
  std::int16_t ErrorCode() const { return m_iErrCode; }
  void SetErrorCode(std::int16_t code) { m_iErrCode = code; }
  // The body; empty when there is none (see HasBody).
  const std::string& Body() const;
  bool HasBody() const { return m_pBuffer.has_value(); }

 protected:
  std::int32_t m_iBodyLen = 0;
  std::uint16_t m_iCmdId = 0;
  std::int32_t m_iIndexId = 0;
  std::int16_t m_iMarkCode = 0;
  std::int16_t m_iErrCode = 0;
  std::int32_t m_iBufferIdx = 0;
  std::optional<std::string> m_pBuffer;
};

}  // namespace tabla::tcp
