/*
 * Streams bytes into a temporary file and moves it into place on Commit. Create opens the
 * descriptor, Write fills it, and Commit or the destructor closes it; the destructor also deletes
 * whatever was not committed.
 */
#include "engine/web/web_download_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

std::unique_ptr<WebDownloadFile> WebDownloadFile::Create(const std::filesystem::path& target) {
  if (!target.has_filename()) return nullptr;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // Same folder as the target, because rename cannot cross file systems.
  std::string pattern = (folder / ("." + target.filename().string() + ".part-XXXXXX")).string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return nullptr;
  // mkstemp creates the file with mode 0600, and the rename would carry that over to the target.
  fchmod(fd, 0644);
  return std::unique_ptr<WebDownloadFile>(new WebDownloadFile(target, pattern, fd));
}

WebDownloadFile::WebDownloadFile(std::filesystem::path target, std::filesystem::path temp_path, int fd)
    : target_(std::move(target)), temp_path_(std::move(temp_path)), fd_(fd) {}

WebDownloadFile::~WebDownloadFile() {
  CloseFile();
  if (!committed_) {
    std::error_code ec;
    std::filesystem::remove(temp_path_, ec);
  }
}

bool WebDownloadFile::Write(const char* data, std::size_t size) {
  while (!failed_ && size > 0) {
    // write may take fewer bytes than asked, so the loop advances and retries the rest.
    ssize_t n = fd_ >= 0 ? ::write(fd_, data, size) : -1;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return !failed_;
}

bool WebDownloadFile::CloseFile() {
  if (fd_ < 0) return true;
  // Synced before the rename, so the target name does not refer to data not yet flushed.
  bool ok = ::fsync(fd_) == 0;
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  return ok;
}

bool WebDownloadFile::Commit() {
  if (committed_) return true;
  if (!CloseFile() || failed_) return false;
  std::error_code ec;
  std::filesystem::rename(temp_path_, target_, ec);
  committed_ = !ec;
  return committed_;
}

}  // namespace engine
