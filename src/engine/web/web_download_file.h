// The file a download streams into: written beside its target under a hidden temporary name and
// renamed onto the target by Commit(), so the target only ever holds a complete body. A file that
// is not committed is removed when the object goes, so a failed or aborted download leaves nothing.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>

namespace engine {

class WebDownloadFile {
 public:
  // Null when the temporary file cannot be made (no such folder, no permission).
  static std::unique_ptr<WebDownloadFile> Create(const std::filesystem::path& target);

  ~WebDownloadFile();
  WebDownloadFile(const WebDownloadFile&) = delete;
  WebDownloadFile& operator=(const WebDownloadFile&) = delete;

  // Appends bytes; false once any write failed.
  bool Write(const char* data, std::size_t size);
  // Flushes, closes and renames onto the target, replacing what was there. False on failure, and
  // the temporary file is then removed.
  bool Commit();

  const std::filesystem::path& temp_path() const { return temp_path_; }

 private:
  WebDownloadFile(std::filesystem::path target, std::filesystem::path temp_path, int fd);
  bool CloseFile();

  std::filesystem::path target_;
  std::filesystem::path temp_path_;
  int fd_;
  bool failed_ = false;
  bool committed_ = false;
};

}  // namespace engine
