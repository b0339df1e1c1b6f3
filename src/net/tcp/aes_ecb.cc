#include "net/tcp/aes_ecb.h"

#include <openssl/evp.h>

#include <cstdint>
#include <memory>

namespace tabla::tcp {
namespace {

constexpr size_t kBlockSize = 16;

struct ContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const EVP_CIPHER* CipherForKey(std::string_view key) {
  switch (key.size()) {
    case 16:
      return EVP_aes_128_ecb();
    case 24:
      return EVP_aes_192_ecb();
    case 32:
      return EVP_aes_256_ecb();
    default:
      throw CipherError("AES key must be 16, 24 or 32 bytes of UTF-8, got " + std::to_string(key.size()));
  }
}

// Appends the result to *out; on failure *out keeps its old size.
void Run(std::string_view key, std::string_view input, bool encrypt, std::string* out) {
  const EVP_CIPHER* cipher = CipherForKey(key);
  ContextPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CipherError("AES: cannot allocate a cipher context");
  const auto* key_bytes = reinterpret_cast<const unsigned char*>(key.data());
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key_bytes, nullptr, encrypt ? 1 : 0) != 1) {
    throw CipherError("AES: cannot initialise the cipher");
  }
  const size_t start = out->size();
  out->resize(start + input.size() + kBlockSize);
  auto* out_bytes = reinterpret_cast<unsigned char*>(out->data() + start);
  int written = 0;
  int final_written = 0;
  const bool updated =
      EVP_CipherUpdate(ctx.get(), out_bytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) == 1;
  if (!updated || EVP_CipherFinal_ex(ctx.get(), out_bytes + written, &final_written) != 1) {
    out->resize(start);
    if (encrypt) throw CipherError("AES: encryption failed");
    throw CipherError(updated ? "AES: padding is invalid and cannot be removed" : "AES: decryption failed");
  }
  out->resize(start + static_cast<size_t>(written) + static_cast<size_t>(final_written));
}

}  // namespace

std::string AesEcbEncrypt(std::string_view key, std::string_view plain) {
  std::string out;
  AesEcbEncryptAppend(key, plain, &out);
  return out;
}

void AesEcbEncryptAppend(std::string_view key, std::string_view plain, std::string* out) {
  if (plain.size() > static_cast<size_t>(INT32_MAX) - kBlockSize) throw CipherError("AES: input too large");
  Run(key, plain, true, out);
}

std::string AesEcbDecrypt(std::string_view key, std::string_view encrypted) {
  CipherForKey(key);
  if (encrypted.size() % kBlockSize != 0 || encrypted.empty()) {
    throw CipherError("AES: encrypted data of " + std::to_string(encrypted.size()) +
                      " bytes is not a whole number of 16-byte blocks");
  }
  if (encrypted.size() > static_cast<size_t>(INT32_MAX) - kBlockSize)
    throw CipherError("AES: input too large");
  std::string out;
  Run(key, encrypted, false, &out);
  return out;
}

}  // namespace tabla::tcp
