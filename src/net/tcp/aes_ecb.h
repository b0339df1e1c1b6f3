// The packet body cipher: AES in ECB mode with PKCS#7 padding, through OpenSSL's EVP interface.
//
// This is obfuscation, not security: ECB maps equal plaintext blocks to equal ciphertext blocks and
// carries no integrity check, so bodies can be recognised, altered or replayed. It is kept because
// the game server speaks it. The key is the scripts' key text taken byte for byte (UTF-8, no hashing
// or padding); 16, 24 or 32 bytes select AES-128, -192 or -256. Failures throw CipherError; neither
// the key nor its bytes ever appear in an error text.
//
// AesEcb holds one key with its cipher contexts, keyed once (the key schedule is never redone); each
// message starts afresh, whatever the one before it did. One object belongs to one thread. The free
// functions use such an object per thread for the last key they were given.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tabla::tcp {

class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class AesEcb {
 public:
  // Throws CipherError for a key that is not 16, 24 or 32 bytes.
  explicit AesEcb(std::string_view key);
  ~AesEcb();
  AesEcb(const AesEcb&) = delete;
  AesEcb& operator=(const AesEcb&) = delete;

  bool HasKey(std::string_view key) const;
  // Appends the ciphertext, the next multiple of 16 bytes strictly above the plain size, to *out.
  void EncryptAppend(std::string_view plain, std::string* out);
  // Throws for input that is not whole 16-byte blocks and for invalid padding.
  std::string Decrypt(std::string_view encrypted);

 private:
  struct Contexts;
  std::unique_ptr<Contexts> contexts_;
};

std::string AesEcbEncrypt(std::string_view key, std::string_view plain);
// The same, appended to *out (for framing without a second copy).
void AesEcbEncryptAppend(std::string_view key, std::string_view plain, std::string* out);
std::string AesEcbDecrypt(std::string_view key, std::string_view encrypted);

}  // namespace tabla::tcp
