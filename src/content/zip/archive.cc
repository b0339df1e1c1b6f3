/*
 * Opens zip archives read-only through libzip, with its consistency checks on, and turns a failed
 * open into a ZipError carrying libzip's text. Either factory passes the handle to an Archive,
 * which owns it until destruction.
 */
#include "content/zip/archive.h"

#include <fmt/format.h>

#include "content/zip/zip_error.h"

namespace tabla::zip {

Archive Archive::OpenFile(const std::filesystem::path& path) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (!archive)
    throw ZipError(fmt::format("cannot open the archive {}: {}", path.string(), ZipErrorText(code)));
  return Archive(archive);
}

Archive Archive::OpenBytes(std::string_view bytes) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
  if (!archive) {
    // A failed zip_open_from_source leaves the source with the caller; after success the archive
    // owns it.
    if (source) zip_source_free(source);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw ZipError("cannot open the archive: " + text);
  }
  zip_error_fini(&error);
  return Archive(archive);
}

Archive::~Archive() {
  // The handle is null after a move, so it is discarded once.
  if (archive_) zip_discard(archive_);
}

}  // namespace tabla::zip
