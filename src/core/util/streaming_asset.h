// Reading streaming assets the way each platform does: on Android through the engine's web request
// (a file:// URL), elsewhere straight from the file.
#pragma once

#include <optional>
#include <string>

namespace tabla {

// The bytes of a streaming asset at `path`, read at once (on Android a blocking file:// request);
// nullopt when it cannot be read.
std::optional<std::string> ReadStreamingAsset(const std::string& path);

// The file:// URL of a path (bytes outside the unreserved set and "/" percent-encoded); a text that
// already holds "://" is returned as it is.
std::string StreamingAssetUrl(const std::string& path);

}  // namespace tabla
