// Reading streaming assets the way each platform does: on Android through the engine's web request
// (a file:// URL), elsewhere straight from the file.
#pragma once

#include <string>

namespace tabla {

// The file:// URL of a path (bytes outside the unreserved set and "/" percent-encoded); a text that
// already holds "://" is returned as it is.
std::string StreamingAssetUrl(const std::string& path);

}  // namespace tabla
