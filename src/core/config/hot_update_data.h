// HotUpdateData: the server's version record, read from the version-information answer, a JSON
// object whose keys name the fields (letter case not significant; other keys ignored; a missing or
// null key leaves the default). Text fields take texts (numbers and booleans as their JSON text);
// number fields take integers or texts of integers. Anything else throws std::runtime_error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabla {

class HotUpdateData {
 public:
  std::string MinVersion;
  std::string Version;
  std::int32_t MinSvnVersion = 0;
  std::int32_t SvnVersion = 0;
  std::string DownLoadURL;
  std::string ServerURL;
  std::string BDicPath;
  std::string VDic;

  // Throws std::runtime_error for text that is not a JSON object or a field of the wrong kind.
  static HotUpdateData FromJson(std::string_view text);

  const std::string& GetVersionsPath() const { return VDic; }
  std::string ToString() const;
};

}  // namespace tabla
