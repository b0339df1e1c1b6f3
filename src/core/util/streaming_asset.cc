#include "core/util/streaming_asset.h"

#include <fmt/format.h>

namespace tabla {

std::string StreamingAssetUrl(const std::string& path) {
  if (path.find("://") != std::string::npos) return path;
  std::string url = "file://";
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    url += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
  }
  return url;
}

}  // namespace tabla
