// Archive: an open zip archive for reading (libzip), from a file or from bytes in memory.
#pragma once

#include <zip.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/bundle/zip_error_text.h"

namespace tabla::zip {

class Archive {
 public:
  // Throw ZipError when the bytes are not a readable zip archive. OpenBytes keeps a view of
  // `bytes`, which must outlive the archive.
  static Archive OpenFile(const std::filesystem::path& path);
  static Archive OpenBytes(std::string_view bytes);

  Archive(Archive&& other) noexcept : archive_(other.archive_) { other.archive_ = nullptr; }
  Archive& operator=(Archive&&) = delete;
  ~Archive();

  zip_t* get() const { return archive_; }

 private:
  explicit Archive(zip_t* archive) : archive_(archive) {}
  zip_t* archive_;
};

// libzip's text for an error code (the engine's bundles use the same).
using engine::ZipErrorText;

}  // namespace tabla::zip
