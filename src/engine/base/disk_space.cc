/*
 * Asks the file system for its free space, climbing from a path that does not exist yet to its
 * nearest existing parent.
 */
#include "engine/base/disk_space.h"

#include <sys/statvfs.h>

#include <cerrno>

#include "engine/base/files.h"

namespace engine::files {

std::uint64_t FreeBytes(const std::filesystem::path& path) {
  std::filesystem::path probe = path.empty() ? std::filesystem::path(".") : path;
  for (;;) {
    struct statvfs fs {};
    if (statvfs(probe.c_str(), &fs) == 0) return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    // Saved at once, because the path operations below may change errno.
    const int reason = errno;
    std::filesystem::path parent = probe.has_parent_path() ? probe.parent_path() : std::filesystem::path(".");
    // Only a missing component justifies climbing. A parent equal to the probe means "/" or "."
    // was reached, which ends the loop.
    if ((reason != ENOENT && reason != ENOTDIR) || parent == probe)
      throw FileError("measure free space of", path, std::error_code(reason, std::generic_category()));
    probe = std::move(parent);
  }
}

}  // namespace engine::files
