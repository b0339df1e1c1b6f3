/*
 * Checks planned entries against what is on disk, then writes them through directory descriptors
 * instead of full paths. OutputFolder opens each folder relative to its parent and caches the
 * descriptor under its joined name. A PendingFile borrows such a descriptor, fills a temporary
 * file and takes the final name in Commit; without Commit its destructor removes the temporary
 * file.
 */
#include "content/zip/output_folder.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>

#include "content/zip/zip_error.h"
#include "engine/base/files.h"

namespace tabla::zip {
namespace {

[[noreturn]] void Fail(std::string_view action, std::string_view path, int reason) {
  throw ZipError(fmt::format("cannot {} {}: {}", action, path, std::strerror(reason)));
}

// Joins the first count components: {"a", "b", "c"} with 2 gives "a/b". A count of 0 gives "", the
// key of the root in folders_.
std::string Join(const std::vector<std::string>& parts, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i) text += '/';
    text += parts[i];
  }
  return text;
}

// The process id separates running processes and the atomic counter separates calls within one.
// O_EXCL at creation catches a name that is still taken.
std::string TempName() {
  static std::atomic<unsigned> counter{0};
  return fmt::format(".tabla-unzip-{}-{}", getpid(), counter++);
}

}  // namespace

void CheckTargets(const std::filesystem::path& root, const std::vector<EntryPath>& entries) {
  std::set<std::string> folders, files, checked;
  for (const EntryPath& entry : entries) {
    // The subtraction cannot wrap for entries from ParseEntryName, which refuses a file without
    // components. "a/b/c.txt" adds the folders "a" and "a/b" and the file "a/b/c.txt".
    const size_t folder_count = entry.folder ? entry.parts.size() : entry.parts.size() - 1;
    for (size_t i = 1; i <= folder_count; ++i) folders.insert(Join(entry.parts, i));
    if (!entry.folder) files.insert(entry.Text());
  }
  for (const std::string& file : files)
    if (folders.count(file)) throw ZipError(fmt::format("refused entry \"{}\": it is also a folder", file));
  // The set is sorted, so a parent comes before its children: a link at "a" is refused before
  // "a/b" would be looked up through it.
  for (const std::string& folder : folders) {
    struct stat st {};
    const std::filesystem::path target = root / folder;
    // lstat reports a link itself rather than its target. A path that cannot be examined is passed
    // over here; opening it later decides.
    if (lstat(target.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode))
      throw ZipError(fmt::format("refused entry \"{}/\": a symbolic link is there", folder));
    if (!S_ISDIR(st.st_mode)) throw ZipError(fmt::format("refused entry \"{}/\": a file is there", folder));
  }
  for (const std::string& file : files) {
    struct stat st {};
    const std::filesystem::path target = root / file;
    // A symbolic link at a file's target is accepted, since Commit removes the link itself and
    // does not write through it.
    if (lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
      throw ZipError(fmt::format("refused entry \"{}\": a folder is there", file));
  }
}

OutputFolder::OutputFolder(const std::filesystem::path& root) : root_(root) {
  try {
    engine::files::CreateDirectories(root);
  } catch (const engine::FileError& e) {
    throw ZipError(e.what());
  }
  const int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) Fail("open the folder", root.string(), errno);
  folders_[""] = fd;
}

OutputFolder::~OutputFolder() {
  for (auto& [name, fd] : folders_) close(fd);
}

// Walks down from the root and returns the descriptor of the last folder. The descriptor belongs
// to folders_ and stays open until the OutputFolder is destroyed, so callers must not close it and
// a PendingFile must not outlive the OutputFolder.
int OutputFolder::Folder(const std::vector<std::string>& parts, size_t count, bool create) {
  int parent = folders_.at("");
  for (size_t i = 1; i <= count; ++i) {
    const std::string key = Join(parts, i);
    if (auto it = folders_.find(key); it != folders_.end()) {
      parent = it->second;
      continue;
    }
    const std::string& name = parts[i - 1];
    // EEXIST is accepted because the openat below still fails if the existing thing is a link or
    // not a folder.
    if (create && mkdirat(parent, name.c_str(), 0777) != 0 && errno != EEXIST)
      Fail("create the folder", (root_ / key).string(), errno);
    const int fd = openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) Fail("open the folder", (root_ / key).string(), errno);
    folders_[key] = fd;
    parent = fd;
  }
  return parent;
}

void OutputFolder::MakeFolders(const std::vector<std::string>& parts, size_t count) {
  Folder(parts, count, true);
}

OutputFolder::PendingFile OutputFolder::Create(const EntryPath& path) {
  const int folder = Folder(path.parts, path.parts.size() - 1, true);
  return PendingFile(folder, TempName(), path.parts.back(), (root_ / path.Text()).string());
}

OutputFolder::PendingFile::PendingFile(int folder, std::string temp, std::string name, std::string shown)
    : folder_(folder), temp_(std::move(temp)), name_(std::move(name)), shown_(std::move(shown)) {
  // If this open fails the constructor throws and the destructor does not run, so a file that
  // already had the temporary name is not unlinked.
  fd_ = openat(folder_, temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) Fail("create a file beside", shown_, errno);
}

OutputFolder::PendingFile::PendingFile(PendingFile&& other) noexcept
    : folder_(other.folder_),
      fd_(other.fd_),
      temp_(std::move(other.temp_)),
      name_(std::move(other.name_)),
      shown_(std::move(other.shown_)) {
  // A moved-from string has no guaranteed content, so temp_ is cleared explicitly; the old object
  // then neither closes nor unlinks anything.
  other.fd_ = -1;
  other.temp_.clear();
}

OutputFolder::PendingFile::~PendingFile() {
  if (fd_ >= 0) close(fd_);
  if (!temp_.empty()) unlinkat(folder_, temp_.c_str(), 0);
}

void OutputFolder::PendingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // write may accept fewer bytes than asked, so the loop drops what was taken and goes on with
    // the rest.
    const ssize_t n = write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("write", shown_, errno);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void OutputFolder::PendingFile::Commit() {
  const int fd = fd_;
  // The member is reset before close so that the destructor cannot close the same number again. If
  // a step below throws, temp_ is still set and the destructor removes the temporary file.
  fd_ = -1;
  if (close(fd) != 0) Fail("write", shown_, errno);
  // The complete new file replaces the old one. Removing the old name first keeps ext4 from
  // flushing the new data at once, as it does for a rename over a file.
  if (unlinkat(folder_, name_.c_str(), 0) != 0 && errno != ENOENT) Fail("replace", shown_, errno);
  if (renameat(folder_, temp_.c_str(), folder_, name_.c_str()) != 0) Fail("replace", shown_, errno);
  temp_.clear();
}

}  // namespace tabla::zip
