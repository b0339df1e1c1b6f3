/*
 * Computes MD5 digests with OpenSSL's EVP interface and writes them as text. The entry points feed
 * bytes, a file or a stream into a Digest, which takes data in as many pieces as needed and is
 * then finished once by Text. OpenSSL failures surface as std::runtime_error.
 */
#include "core/utilities/md5_utils.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "engine/base/files.h"

namespace tabla {
namespace {

class Digest {
 public:
  Digest() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    // context_ is already built when this throws, so it is still freed.
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1)
      throw std::runtime_error("MD5Utils: cannot start a digest");
  }
  void Add(const char* data, size_t size) {
    if (EVP_DigestUpdate(context_.get(), data, size) != 1)
      throw std::runtime_error("MD5Utils: digest failed");
  }
  // "XX-XX-...".
  std::string Text() {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // Finalizing ends the digest: no Add or second Text may follow on the same object.
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &size) != 1)
      throw std::runtime_error("MD5Utils: digest failed");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < size; ++i) {
      if (i) text += '-';
      // The high four bits come first, so 0x9E gives "9E"; 16 bytes make 47 characters with the
      // dashes.
      text += kHex[digest[i] >> 4];
      text += kHex[digest[i] & 15];
    }
    return text;
  }
  void AddStream(std::istream& stream) {
    std::array<char, 64 * 1024> chunk;
    // The last, short read fails but still delivers bytes, hence the gcount test: 100000 bytes
    // arrive as 65536 and then 34464.
    while (stream.read(chunk.data(), chunk.size()) || stream.gcount() > 0)
      Add(chunk.data(), static_cast<size_t>(stream.gcount()));
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from it.
    if (stream.bad()) throw std::runtime_error("MD5Utils: cannot read the stream");
  }

 private:
  std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context_;
};

}  // namespace

std::string MD5Utils::GetMD5ByByte(std::string_view bytes) {
  Digest digest;
  digest.Add(bytes.data(), bytes.size());
  return digest.Text();
}

std::string MD5Utils::GetMD5ByStr(std::string_view content) {
  return GetMD5ByByte(content);
}

std::string MD5Utils::GetMD5ByFile(const std::string& filePath) {
  std::ifstream file(filePath, std::ios::binary);
  if (!file) throw engine::FileError("open", filePath, "it cannot be read");
  Digest digest;
  digest.AddStream(file);
  return digest.Text();
}

std::string MD5Utils::GetMD5ByStream(std::istream* stream) {
  if (!stream) return "";
  Digest digest;
  digest.AddStream(*stream);
  return digest.Text();
}

std::string MD5Utils::GetMD5ByObj(const nlohmann::json& obj) {
  // nlohmann::json keeps object keys sorted, so the order in which keys were inserted does not
  // change the digest.
  return GetMD5ByByte(obj.dump());
}

}  // namespace tabla
