// CorvanaAppUtil: the platform folder names; osDir is the one the streaming-assets paths use.
#pragma once

#include <string_view>

namespace tabla {

class CorvanaAppUtil {
 public:
  static constexpr std::string_view iosDis = "ios";
  static constexpr std::string_view androidDis = "android";
  static constexpr std::string_view windonsDis = "win";
  static constexpr std::string_view osDir = "android";
};

}  // namespace tabla
