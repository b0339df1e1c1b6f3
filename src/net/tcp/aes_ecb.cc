/*
 * Encrypts and decrypts packet bodies with AES-ECB, doing the PKCS#7 padding by hand around raw
 * block updates. The free functions fetch the calling thread's cached cipher and pass the message
 * to it; the cache rebuilds that object when the key differs from its stored copy. Sizes are
 * checked before a block is processed, and cipher failures are thrown as CipherError.
 */
#include "net/tcp/aes_ecb.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdint>

namespace tabla::tcp {
namespace {

constexpr size_t kBlockSize = 16;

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

// EVP takes lengths as int, and holding back 16 leaves room for the largest padding: 2147483631 +
// 16 is exactly INT32_MAX.
void CheckSize(std::string_view input) {
  if (input.size() > static_cast<size_t>(INT32_MAX) - kBlockSize) throw CipherError("AES: input too large");
}

}  // namespace

// Both contexts are keyed once, with EVP's padding off: this code adds and checks the PKCS#7
// padding itself, so each message is one update over whole blocks, which in ECB leaves nothing
// behind in the context for the next message.
struct AesEcb::Contexts {
  EVP_CIPHER_CTX* encrypt = nullptr;
  EVP_CIPHER_CTX* decrypt = nullptr;
  std::string key;

  // Also runs when the AesEcb constructor throws halfway, since contexts_ is already built by
  // then; EVP_CIPHER_CTX_free accepts null for a context not yet made. The key copy is wiped
  // before its memory is released.
  ~Contexts() {
    EVP_CIPHER_CTX_free(encrypt);
    EVP_CIPHER_CTX_free(decrypt);
    OPENSSL_cleanse(key.data(), key.size());
  }

  // Runs the blocks at `bytes` through `ctx`, in place.
  static bool Blocks(EVP_CIPHER_CTX* ctx, char* bytes, size_t size) {
    auto* data = reinterpret_cast<unsigned char*>(bytes);
    int written = 0;
    return EVP_CipherUpdate(ctx, data, &written, data, static_cast<int>(size)) == 1 &&
           static_cast<size_t>(written) == size;
  }
};

AesEcb::AesEcb(std::string_view key) : contexts_(std::make_unique<Contexts>()) {
  const EVP_CIPHER* cipher = CipherForKey(key);
  contexts_->key.assign(key);
  const auto* key_bytes = reinterpret_cast<const unsigned char*>(key.data());
  for (auto [ctx, encrypt] : {std::pair{&contexts_->encrypt, 1}, std::pair{&contexts_->decrypt, 0}}) {
    *ctx = EVP_CIPHER_CTX_new();
    if (!*ctx) throw CipherError("AES: cannot allocate a cipher context");
    if (EVP_CipherInit_ex(*ctx, cipher, nullptr, key_bytes, nullptr, encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(*ctx, 0) != 1)
      throw CipherError("AES: cannot initialise the cipher");
  }
}

AesEcb::~AesEcb() = default;

bool AesEcb::HasKey(std::string_view key) const {
  return key == contexts_->key;
}

void AesEcb::EncryptAppend(std::string_view plain, std::string* out) {
  CheckSize(plain);
  const size_t start = out->size();
  // Ranges from 1 to 16, never 0: 5 bytes get 11 bytes of value 11, and 16 bytes get a whole extra
  // block of 16s, so the last byte always tells how much to strip.
  const size_t pad = kBlockSize - plain.size() % kBlockSize;
  // The plain view must not point into *out, because this may move the buffer.
  out->reserve(start + plain.size() + pad);
  out->append(plain);
  out->append(pad, static_cast<char>(pad));
  if (!Contexts::Blocks(contexts_->encrypt, out->data() + start, out->size() - start)) {
    // Cuts the unfinished message off again, so the caller's earlier content is left as it was.
    out->resize(start);
    throw CipherError("AES: encryption failed");
  }
}

std::string AesEcb::Decrypt(std::string_view encrypted) {
  if (encrypted.size() % kBlockSize != 0 || encrypted.empty()) {
    throw CipherError("AES: encrypted data of " + std::to_string(encrypted.size()) +
                      " bytes is not a whole number of 16-byte blocks");
  }
  CheckSize(encrypted);
  std::string out(encrypted);
  if (!Contexts::Blocks(contexts_->decrypt, out.data(), out.size()))
    throw CipherError("AES: decryption failed");
  const auto pad = static_cast<unsigned char>(out.back());
  // The range test comes first: with at least 16 bytes present, a pad of at most 16 keeps the loop
  // inside the string. A last byte of 0 or 17 already fails here.
  bool valid = pad >= 1 && pad <= kBlockSize;
  for (size_t i = 0; valid && i < pad; ++i)
    valid = static_cast<unsigned char>(out[out.size() - 1 - i]) == pad;
  if (!valid) throw CipherError("AES: padding is invalid and cannot be removed");
  out.resize(out.size() - pad);
  return out;
}

namespace {

// The calling thread's cipher for `key`, made again only when the key changes.
AesEcb& CipherFor(std::string_view key) {
  thread_local std::unique_ptr<AesEcb> cipher;
  if (!cipher || !cipher->HasKey(key)) {
    // The old object goes first, so its key copy is wiped before the new one is built, and a key
    // that throws leaves the thread without a cipher until the next call.
    cipher.reset();
    cipher = std::make_unique<AesEcb>(key);
  }
  return *cipher;
}

}  // namespace

std::string AesEcbEncrypt(std::string_view key, std::string_view plain) {
  std::string out;
  AesEcbEncryptAppend(key, plain, &out);
  return out;
}

void AesEcbEncryptAppend(std::string_view key, std::string_view plain, std::string* out) {
  CipherFor(key).EncryptAppend(plain, out);
}

std::string AesEcbDecrypt(std::string_view key, std::string_view encrypted) {
  return CipherFor(key).Decrypt(encrypted);
}

}  // namespace tabla::tcp
