/*
 * Makes predictable test bytes and comparable views of bytes and folders.
 */
#include "support/web_test_data.h"

namespace tabla::testing {

std::string BytePattern(std::size_t size) {
  std::string bytes(size, '\0');
  // Index 250 gives 250, 251 gives 0 and 256 gives 5, so neighbouring blocks of 256 bytes differ.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  return bytes;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned keeps the shift from giving a negative index for bytes above 0x7f.
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

}  // namespace tabla::testing
