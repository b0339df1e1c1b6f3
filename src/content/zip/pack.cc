/*
 * Builds a zip archive from files on disk with libzip. Pack registers each entry through Add, and
 * libzip reads the files and writes the result in zip_close, so the files must stay in place until
 * then. Failures of libzip and of the file helpers both reach the caller as ZipError.
 */
#include "content/zip/pack.h"

#include <fmt/format.h>
#include <zip.h>

#include <ctime>

#include "content/zip/archive.h"
#include "content/zip/zip_error.h"
#include "engine/base/files.h"

namespace tabla::zip {
namespace {

// The end record of an archive without entries.
constexpr char kEmptyArchive[22] = {'P', 'K', 5, 6};

void Add(zip_t* archive, const PackEntry& entry, std::time_t now) {
  zip_source_t* source = zip_source_file(archive, entry.file.c_str(), 0, -1);
  if (!source) throw ZipError(fmt::format("cannot read {}: {}", entry.file.string(), zip_strerror(archive)));
  // ZIP_FL_OVERWRITE makes a later entry replace an earlier one of the same name instead of
  // failing.
  const zip_int64_t index =
      zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  if (index < 0) {
    // The archive takes over the source only when the add succeeds.
    zip_source_free(source);
    throw ZipError(fmt::format("cannot add {}: {}", entry.name, zip_strerror(archive)));
  }
  const auto i = static_cast<zip_uint64_t>(index);
  if (zip_set_file_compression(archive, i, ZIP_CM_DEFLATE, 9) != 0 ||
      zip_file_set_mtime(archive, i, now, 0) != 0)
    throw ZipError(fmt::format("cannot add {}: {}", entry.name, zip_strerror(archive)));
}

}  // namespace

bool IsSkippedByPackers(const std::string& path) {
  // The match is anywhere in the path, so "a.metadata/b.txt" is left out too.
  return path.find(".meta") != std::string::npos || path.find(".DS_Store") != std::string::npos;
}

void Pack(const std::filesystem::path& archive, const std::vector<PackEntry>& entries) {
  try {
    // libzip leaves no file behind for an archive without entries, so the fixed end record is
    // written directly.
    if (entries.empty()) {
      engine::files::WriteAtomic(archive, std::string_view(kEmptyArchive, sizeof kEmptyArchive));
      return;
    }
    if (archive.has_parent_path()) engine::files::CreateDirectories(archive.parent_path());
  } catch (const engine::FileError& e) {
    throw ZipError(e.what());
  }
  int code = 0;
  zip_t* za = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  if (!za)
    throw ZipError(fmt::format("cannot create the archive {}: {}", archive.string(), ZipErrorText(code)));
  try {
    const std::time_t now = std::time(nullptr);
    for (const PackEntry& entry : entries) Add(za, entry, now);
  } catch (...) {
    // Discarding drops the pending changes without writing the archive.
    zip_discard(za);
    throw;
  }
  if (zip_close(za) != 0) {
    // The text belongs to the handle, so it is copied before the discard. A failed zip_close
    // leaves the handle open.
    std::string why = zip_strerror(za);
    zip_discard(za);
    throw ZipError(fmt::format("cannot write the archive {}: {}", archive.string(), why));
  }
}

}  // namespace tabla::zip
