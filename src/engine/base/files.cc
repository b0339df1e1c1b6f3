/*
 * Wraps POSIX and std::filesystem calls for reading, writing, listing, copying and moving files,
 * and reports failures mostly as FileError. WriteAtomic and single-file copies go through
 * TempSibling, which fills a new file in the target's folder and then renames it over the target;
 * WriteBytes and AppendBytes write to the target directly. Fd owns the descriptors, so a throw
 * midway still closes them. Exists, IsFile and IsDirectory answer false on an error, and
 * TryReadBytes gives nullopt.
 */
#include "engine/base/files.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <random>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

FileError::FileError(std::string_view action, const fs::path& path, std::error_code reason)
    : std::runtime_error(fmt::format("cannot {} {}: {}", action, path.string(), reason.message())),
      path_(path),
      code_(reason) {}

FileError::FileError(std::string_view action, const fs::path& path, std::string_view reason)
    : std::runtime_error(fmt::format("cannot {} {}: {}", action, path.string(), reason)), path_(path) {}

namespace files {
namespace {

// Call it directly after the failing call, since later library calls may overwrite errno.
std::error_code LastError() {
  return {errno, std::generic_category()};
}

// An open file descriptor, closed on destruction.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  // The source is left at -1, so only one object closes the descriptor.
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // Closes now, reporting the error a delayed write may surface here.
  std::error_code Close() {
    int fd = fd_;
    // Cleared before closing, so the destructor does not close the number again even when close
    // fails; by then it may belong to another file.
    fd_ = -1;
    return ::close(fd) == 0 ? std::error_code() : LastError();
  }

 private:
  int fd_;
};

Fd OpenOrThrow(const fs::path& path, int flags, std::string_view action) {
  // O_CLOEXEC keeps the descriptor out of programs started by exec. The mode applies only when the
  // file is created, and the umask reduces it.
  Fd fd(::open(path.c_str(), flags | O_CLOEXEC, 0666));
  if (!fd.valid()) throw FileError(action, path, LastError());
  return fd;
}

// write may take fewer bytes than offered: if it accepts 4 of 10, the next pass offers the
// remaining 6. An interrupted call wrote nothing and is repeated.
std::error_code WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return {};
}

// Reads to the end; sets *error and returns what was read so far when a read fails.
std::string ReadAll(int fd, std::error_code* error) {
  std::string out;
  struct stat st;
  // The size is only a hint for reserving memory. The loop reads until read returns 0, so a file
  // that grows or reports size 0 is still read to its end.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) return out;
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = LastError();
      return out;
    }
    out.append(buf, static_cast<size_t>(n));
  }
}

void CloseOrThrow(Fd& fd, std::string_view action, const fs::path& path) {
  if (auto ec = fd.Close()) throw FileError(action, path, ec);
}

void CreateParentOf(const fs::path& path) {
  if (path.has_parent_path()) CreateDirectories(path.parent_path());
}

// A bare file name has an empty parent, which open would reject, so "." stands for the current
// folder.
fs::path FolderOf(const fs::path& path) {
  return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// A rename is recorded in the folder, so the folder itself must be synced for the new name to
// survive a crash.
void SyncFolder(const fs::path& dir, const fs::path& target) {
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::fsync(fd.get()) != 0) throw FileError("sync the folder of", target, LastError());
}

std::string RandomSuffix() {
  // One generator per thread needs no lock. The mask below keeps 48 bits, which fill exactly 12
  // hex digits.
  thread_local std::mt19937_64 rng{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  return fmt::format("{:012x}", rng() & 0xffffffffffffULL);
}

// A new file beside `target`, named after it, removed on destruction unless renamed over the target.
class TempSibling {
 public:
  explicit TempSibling(const fs::path& target) : target_(target) {
    // Keep the name within the usual 255-byte limit whatever the target's length.
    std::string base = target.filename().string().substr(0, 200);
    // O_EXCL makes open fail rather than reuse an existing file, and only that name clash is
    // retried with a new suffix. Other errors, such as a read-only folder, end the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
      // Being in the target's own folder keeps the rename within one file system, where it
      // replaces the target in a single step.
      path_ = FolderOf(target) / fmt::format(".{}.tmp-{}", base, RandomSuffix());
      int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        fd_ = std::make_unique<Fd>(fd);
        KeepModeOf(target);
        return;
      }
      if (errno != EEXIST) break;
    }
    throw FileError("create a temporary file for", target, LastError());
  }
  ~TempSibling() {
    fd_.reset();
    // Cleans up when a write or Commit throws before the rename. After it, the temporary name no
    // longer belongs to this object.
    if (!renamed_) ::unlink(path_.c_str());
  }
  TempSibling(const TempSibling&) = delete;
  TempSibling& operator=(const TempSibling&) = delete;

  int fd() const { return fd_->get(); }

  void Write(std::string_view data) {
    if (auto ec = WriteAll(fd(), data)) throw FileError("write", target_, ec);
  }

  // Syncs and closes the temporary, renames it over the target and syncs the folder.
  void Commit(Sync sync) {
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name on incomplete contents.
    if (sync == Sync::kYes && ::fsync(fd()) != 0) throw FileError("sync", target_, LastError());
    // Closing before the rename lets a delayed write error surface while the old target is still
    // intact.
    CloseOrThrow(*fd_, "write", target_);
    if (::rename(path_.c_str(), target_.c_str()) != 0) throw FileError("replace", target_, LastError());
    // Set before the folder sync: if that throws, the target has already been replaced and there
    // is no temporary left to remove.
    renamed_ = true;
    if (sync == Sync::kYes) SyncFolder(FolderOf(target_), target_);
  }

 private:
  void KeepModeOf(const fs::path& target) {
    struct stat st;
    // Carries over the permission, setuid, setgid and sticky bits, so replacing a file does not
    // reset its mode. With no regular file at the target, the mode from creation stays.
    if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd(), st.st_mode & 07777);
  }

  fs::path target_;
  fs::path path_;
  std::unique_ptr<Fd> fd_;
  bool renamed_ = false;
};

void CopyFile(const fs::path& from, const fs::path& to, Sync sync) {
  // Opened first, so a missing source creates neither folders nor a temporary file.
  Fd in = OpenOrThrow(from, O_RDONLY, "read");
  CreateParentOf(to);
  TempSibling out(to);
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(in.get(), buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      throw FileError("read", from, LastError());
    }
    out.Write(std::string_view(buf, static_cast<size_t>(n)));
  }
  // Reached only after the whole source was read; a failed read throws earlier and leaves the
  // target untouched.
  out.Commit(sync);
}

}  // namespace

std::string ReadBytes(const fs::path& path) {
  Fd fd = OpenOrThrow(path, O_RDONLY, "read");
  std::error_code ec;
  std::string data = ReadAll(fd.get(), &ec);
  if (ec) throw FileError("read", path, ec);
  return data;
}

std::optional<std::string> TryReadBytes(const fs::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  // A missing file and an unreadable one give the same nullopt.
  if (!fd.valid()) return std::nullopt;
  std::error_code ec;
  std::string data = ReadAll(fd.get(), &ec);
  if (ec) return std::nullopt;
  return data;
}

std::string ReadText(const fs::path& path) {
  std::string text = ReadBytes(path);
  // Drops the three-byte UTF-8 byte order mark, which parsers would otherwise see as text.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

void WriteBytes(const fs::path& path, std::string_view data) {
  CreateParentOf(path);
  // O_TRUNC empties an existing file on opening, so a failure after this leaves partial contents.
  Fd fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC, "write");
  if (auto ec = WriteAll(fd.get(), data)) throw FileError("write", path, ec);
  CloseOrThrow(fd, "write", path);
}

void AppendBytes(const fs::path& path, std::string_view data) {
  CreateParentOf(path);
  // O_APPEND moves each write to the current end of the file, even if another process has extended
  // it.
  Fd fd = OpenOrThrow(path, O_WRONLY | O_CREAT | O_APPEND, "append to");
  if (auto ec = WriteAll(fd.get(), data)) throw FileError("append to", path, ec);
  CloseOrThrow(fd, "append to", path);
}

void WriteAtomic(const fs::path& path, std::string_view data, Sync sync) {
  CreateParentOf(path);
  TempSibling temp(path);
  temp.Write(data);
  temp.Commit(sync);
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

void CreateDirectories(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) throw FileError("create the folder", path, ec);
}

bool RemoveFile(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is itself removed instead of being
  // refused as a folder.
  auto status = fs::symlink_status(path, ec);
  if (status.type() == fs::file_type::not_found) return false;
  if (status.type() == fs::file_type::directory)
    throw FileError("remove", path, std::make_error_code(std::errc::is_a_directory));
  if (::unlink(path.c_str()) == 0) return true;
  // The file vanished after the check above, which counts as not having been there.
  if (errno == ENOENT) return false;
  throw FileError("remove", path, LastError());
}

std::uintmax_t RemoveAll(const fs::path& path) {
  std::error_code ec;
  // A path that does not exist is no error and gives a count of 0.
  auto count = fs::remove_all(path, ec);
  if (ec) throw FileError("remove", path, ec);
  return count;
}

void Copy(const fs::path& from, const fs::path& to, Sync sync) {
  if (!IsDirectory(from)) return CopyFile(from, to, sync);
  CreateParentOf(to);
  std::error_code ec;
  // Copying onto an existing folder merges: files of the same name are overwritten and others
  // stay.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  if (ec) throw FileError(fmt::format("copy {} to", from.string()), to, ec);
}

void Move(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  // Checks the link itself, so a symlink whose target is gone can still be moved.
  if (!fs::exists(fs::symlink_status(from, ec)))
    throw FileError("move", from, std::make_error_code(std::errc::no_such_file_or_directory));
  CreateParentOf(to);
  if (::rename(from.c_str(), to.c_str()) == 0) return;
  // EXDEV means the two paths are on different file systems, where rename cannot work. Only then
  // does it copy, and since Copy throws on failure, the source is removed only after a complete
  // copy.
  if (errno != EXDEV) throw FileError(fmt::format("move {} to", from.string()), to, LastError());
  Copy(from, to);
  RemoveAll(from);
}

std::uintmax_t FileSize(const fs::path& path) {
  std::error_code ec;
  auto size = fs::file_size(path, ec);
  if (ec) throw FileError("get the size of", path, ec);
  return size;
}

std::vector<FileEntry> ListFiles(const fs::path& dir) {
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) throw FileError("list", dir, ec);
  std::vector<FileEntry> entries;
  while (it != fs::directory_iterator()) {
    // A separate code for each entry, so a file that disappears during the listing is skipped
    // without ending it.
    std::error_code entry_ec;
    if (it->is_regular_file(entry_ec)) {
      auto size = it->file_size(entry_ec);
      if (!entry_ec) entries.push_back({it->path().filename().string(), size});  // Else gone meanwhile.
    }
    it.increment(ec);
    if (ec) throw FileError("list", dir, ec);
  }
  // Directory order is unspecified; sorting makes the result repeatable. Names compare bytewise,
  // so "B" comes before "a".
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  return entries;
}

}  // namespace files
}  // namespace engine
