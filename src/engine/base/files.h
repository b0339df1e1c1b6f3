// Whole-file reads and writes, and the few file-system helpers the host needs, with errors that say
// what went wrong and where.
//
// Every function that can fail throws FileError (its message names the path and the OS reason),
// except the Try* and Is*/Exists queries, which answer instead. Bytes travel in std::string.
//
// WriteAtomic is the way to replace a file: the target holds either its old content or the new one,
// never a mix, and no temporary is left behind, whatever fails and even if the process dies.
// WriteBytes and AppendBytes write in place and may leave a partial file when they fail.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

class FileError : public std::runtime_error {
 public:
  // "cannot <action> <path>: <reason>"
  FileError(std::string_view action, const std::filesystem::path& path, std::error_code reason);
  FileError(std::string_view action, const std::filesystem::path& path, std::string_view reason);

  const std::filesystem::path& path() const { return path_; }
  // The OS error, when there is one.
  std::error_code code() const { return code_; }

 private:
  std::filesystem::path path_;
  std::error_code code_;
};

namespace files {

using engine::FileError;

std::string ReadBytes(const std::filesystem::path& path);
// Empty when the file cannot be read for any reason (absent, a folder, no access).
std::optional<std::string> TryReadBytes(const std::filesystem::path& path);
// As ReadBytes, without a leading UTF-8 byte order mark.
std::string ReadText(const std::filesystem::path& path);

// Creates or truncates the file, creating its parent folders.
void WriteBytes(const std::filesystem::path& path, std::string_view data);
inline void WriteText(const std::filesystem::path& path, std::string_view text) {
  WriteBytes(path, text);
}
// Appends to the file, creating it and its parent folders.
void AppendBytes(const std::filesystem::path& path, std::string_view data);
// Whether a replacement is synced to the disk before and after its rename. Files the program can make
// again (copies of packaged files) skip the syncs: a crash leaves them whole, a power loss may not.
enum class Sync { kYes, kNo };

// Writes a temporary file beside the target, syncs it, renames it over the target and syncs the
// folder. Creates the parent folders. A replaced file keeps its permission bits.
void WriteAtomic(const std::filesystem::path& path, std::string_view data, Sync sync = Sync::kYes);

// Queries: false when the path is absent or cannot be examined. They follow symbolic links.
bool Exists(const std::filesystem::path& path);
bool IsFile(const std::filesystem::path& path);
bool IsDirectory(const std::filesystem::path& path);

// Does nothing when the folder already exists.
void CreateDirectories(const std::filesystem::path& path);
// Removes a file (or symbolic link); false when there was nothing there. Throws for a folder.
bool RemoveFile(const std::filesystem::path& path);
// Removes a file or a folder with everything in it; returns how many entries went (0 when absent).
std::uintmax_t RemoveAll(const std::filesystem::path& path);
// Copies a file (replacing the target as WriteAtomic does) or a folder recursively (replacing the
// files it meets). Creates the target's parent folders.
void Copy(const std::filesystem::path& from, const std::filesystem::path& to, Sync sync = Sync::kYes);
// Renames a file or folder, replacing a target file; moves across file systems by copying.
// Creates the target's parent folders.
void Move(const std::filesystem::path& from, const std::filesystem::path& to);
std::uintmax_t FileSize(const std::filesystem::path& path);

struct FileEntry {
  std::string name;
  std::uintmax_t size = 0;
  friend bool operator==(const FileEntry&, const FileEntry&) = default;
};
// The regular files directly in `dir` (not its folders), sorted by name.
std::vector<FileEntry> ListFiles(const std::filesystem::path& dir);

}  // namespace files
}  // namespace engine
