// MD5Utils: MD5 digests as upper-case hexadecimal byte pairs separated by "-"
// ("9E-10-7D-9D-37-2B-B6-82-6B-D8-1D-35-42-A4-19-D6"). Nothing in the host or the scripts calls
// them.
#pragma once

#include <istream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tabla {

class MD5Utils {
 public:
  static std::string GetMD5ByByte(std::string_view bytes);
  // The UTF-8 bytes of the text.
  static std::string GetMD5ByStr(std::string_view content);
  // Throws engine::FileError when the file cannot be read.
  static std::string GetMD5ByFile(const std::string& filePath);
  // The stream's remaining bytes; "" for no stream.
  static std::string GetMD5ByStream(std::istream* stream);
  // The object's compact JSON text.
  static std::string GetMD5ByObj(const nlohmann::json& obj);
};

}  // namespace tabla
