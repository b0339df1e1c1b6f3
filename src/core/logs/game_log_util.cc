/*
 * File helpers for scripts, built around one shared record of the currently open log. Write opens
 * files on demand and keeps the descriptor for later calls, GetFileLength asks that descriptor
 * when it can, and the upload methods close it first if the names match. SetRootPath should come
 * before the first Write, because the root is put in front of the name when a file is opened. The
 * remaining methods work on full paths and do not touch the record.
 */
#include "core/logs/game_log_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/base/logger.h"
#include "core/logs/log_upload.h"
#include "engine/base/files.h"

namespace tabla {
namespace {

namespace fs = std::filesystem;
namespace files = engine::files;

// An fd of -1 means that no file is open, and name is empty then. The root is independent of both
// and survives a close.
struct OpenLog {
  int fd = -1;
  std::string name;  // mLastFileName
  std::string root;  // mRootPath
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
OpenLog& State() {
  static OpenLog state;
  return state;
}

std::error_code LastError() {
  return std::error_code(errno, std::generic_category());
}

}  // namespace

void GameLogUtil::SetRootPath(const std::string& path) {
  State().root = path;
}

void GameLogUtil::FileMove(const std::string& oldPath, const std::string& newPath) {
  files::Move(oldPath, newPath);
}

void GameLogUtil::FileDelete(const std::string& path) {
  files::RemoveFile(path);
}

bool GameLogUtil::FileExists(const std::string& path) {
  return files::IsFile(path);
}

void GameLogUtil::DirectoryCreate(const std::string& path) {
  files::CreateDirectories(path);
}

bool GameLogUtil::DirectoryExist(const std::string& path) {
  return files::IsDirectory(path);
}

void GameLogUtil::DirectoryDelete(const std::string& path, bool recursive) {
  if (!files::IsDirectory(path)) return;
  if (recursive) {
    files::RemoveAll(path);
    return;
  }
  std::error_code error;
  // Without recursion only an empty folder can be removed; one with contents sets the error and
  // ends in the throw below.
  fs::remove(path, error);
  if (error) throw engine::FileError("remove the folder", path, error);
}

std::int64_t GameLogUtil::DirectorySize(const std::string& path) {
  std::int64_t total = 0;
  for (const files::FileEntry& entry : files::ListFiles(path)) total += static_cast<std::int64_t>(entry.size);
  return total;
}

void GameLogUtil::Write(const std::string& file, const std::string& content) {
  OpenLog& log = State();
  if (file != log.name || log.fd < 0) {
    // Closing first also clears the record, so if the open below fails nothing counts as open and
    // the next Write tries again.
    CloseLogFile();
    const std::string path = log.root + file;
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw engine::FileError("open for appending", path, LastError());
    log.fd = fd;
    log.name = file;
  }
  std::string line = content + "\n";
  std::string_view rest = line;
  // write may accept only part of the data: if it takes 3 of the 4 bytes of "abc\n", the loop goes
  // round again with the last one. A call interrupted by a signal before writing anything is
  // simply repeated.
  while (!rest.empty()) {
    const ssize_t n = ::write(log.fd, rest.data(), rest.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw engine::FileError("write", log.root + log.name, LastError());
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
}

void GameLogUtil::CloseLogFile() {
  OpenLog& log = State();
  if (log.fd >= 0 && ::close(log.fd) != 0)
    Logger::Error(engine::FileError("close", log.root + log.name, LastError()).what());
  // The record is reset even after a failed close, since the descriptor number may already be in
  // use for another file and must not be closed twice.
  log.fd = -1;
  log.name.clear();
}

std::int64_t GameLogUtil::GetFileLength(const std::string& file) {
  const OpenLog& log = State();
  if (log.fd >= 0 && file == log.name) {
    // Asking the descriptor rather than the path gives the length of the file being written, even
    // if it was renamed after it was opened.
    struct stat st {};
    if (fstat(log.fd, &st) != 0) throw engine::FileError("measure", log.root + file, LastError());
    return st.st_size;
  }
  return static_cast<std::int64_t>(files::FileSize(log.root + file));
}

void GameLogUtil::CloseIfUploaded(const std::string& filepath) {
  const OpenLog& log = State();
  if (log.fd < 0) return;
  // Only the last path component has to agree, so a file of the same name in another folder
  // matches too. That costs no more than a reopen, because the next Write opens its file again in
  // append mode.
  if (fs::path(filepath).filename() == fs::path(log.name).filename() || filepath == log.root + log.name)
    CloseLogFile();
}

bool GameLogUtil::SendFileToServer(const std::string& id, const std::string& url, const std::string& filepath,
                                   const std::string& fieldname) {
  CloseIfUploaded(filepath);
  return UploadFile(id, url, filepath, fieldname);
}

bool GameLogUtil::SendFileSegmentToServer(const std::string& id, const std::string& url,
                                          const std::string& filepath, std::int64_t start, std::int64_t end,
                                          const std::string& fieldname) {
  CloseIfUploaded(filepath);
  return UploadFileSegment(id, url, filepath, start, end, fieldname);
}

}  // namespace tabla
