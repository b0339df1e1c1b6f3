// Free space of the file system that holds a path.
#pragma once

#include <cstdint>
#include <filesystem>

namespace engine::files {

// Bytes an unprivileged process may still write on the file system holding `path`, or its nearest
// existing parent folder when `path` does not exist yet. Throws FileError when no part of it exists.
std::uint64_t FreeBytes(const std::filesystem::path& path);

}  // namespace engine::files
