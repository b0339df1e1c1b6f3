#include "core/util/streaming_asset.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "engine/web/web_request.h"

namespace tabla {

std::optional<std::string> ReadStreamingAsset(const std::string& path) {
  if (engine::Application::isAndroid()) {
    auto request = engine::WebRequest::Get(StreamingAssetUrl(path));
    if (request->SendBlocking() != engine::WebResult::Success) return std::nullopt;
    return request->bytes();
  }
  try {
    if (!engine::files::Exists(path)) return std::nullopt;
    return engine::files::ReadBytes(path);
  } catch (const engine::FileError&) {
    return std::nullopt;
  }
}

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
