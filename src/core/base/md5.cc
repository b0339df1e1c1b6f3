/*
 * Hashes a byte range through OpenSSL's EVP interface and spells the digest as hexadecimal text.
 */
#include "core/base/md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace tabla {

std::string Md5Hex(std::string_view bytes, HexCase hex_case) {
  // The deleter frees the context on the throwing path too. A failed allocation leaves it null,
  // which the check below catches before use.
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
      EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
      EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) {
    throw std::runtime_error("MD5 digest failed");
  }
  const char* digits = hex_case == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0x3A gives "3a".
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 0x0f];
  }
  return out;
}

}  // namespace tabla
