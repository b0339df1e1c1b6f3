/*
 * Unpacks an archive in two passes. Plan reads only the directory data and checks every entry
 * against the limits; after the target and space checks, the planned entries are written one by
 * one. Lack of space is a return value, while other refusals and read or write failures are
 * ZipErrors.
 */
#include "content/zip/unpack.h"

#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/zip/entry_name.h"
#include "content/zip/output_folder.h"
#include "content/zip/zip_error.h"
#include "engine/base/disk_space.h"
#include "engine/base/files.h"

namespace tabla::zip {
namespace {

// What the second pass needs: libzip's index, the checked path and the declared size, which is 0
// for folders.
struct PlannedEntry {
  zip_uint64_t index;
  EntryPath path;
  std::uint64_t size;
};

std::vector<PlannedEntry> Plan(zip_t* archive, const UnpackLimits& limits, std::uint64_t* total) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  if (count < 0) throw ZipError("cannot count the entries of the archive");
  // The cast is sound because negative counts were refused just above.
  if (static_cast<std::uint64_t>(count) > limits.max_entries)
    throw ZipError(
        fmt::format("the archive holds {} entries, more than the {} allowed", count, limits.max_entries));
  std::vector<PlannedEntry> plan;
  plan.reserve(static_cast<size_t>(count));
  *total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0)
      throw ZipError(fmt::format("cannot read entry {}: {}", i, zip_strerror(archive)));
    const std::uint64_t needed =
        ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    // libzip marks which fields it filled in; the name, size and methods below may be read only
    // once their bits are set.
    if ((st.valid & needed) != needed) throw ZipError(fmt::format("entry {} is incomplete", i));
    EntryPath path = ParseEntryName(st.name);
    if (st.encryption_method != ZIP_EM_NONE)
      throw ZipError(fmt::format("entry \"{}\" is encrypted", st.name));
    if (!zip_compression_method_supported(st.comp_method, 0))
      throw ZipError(
          fmt::format("entry \"{}\" uses the unknown compression method {}", st.name, st.comp_method));
    // Data stored under a folder name is never read, so its declared size must not count toward
    // the total.
    if (path.folder) st.size = 0;
    // Comparing with the remainder avoids overflow in a sum. With a limit of 100 and 60 already
    // planned, 40 passes and 41 is refused. The total thus never exceeds the limit, and the
    // subtraction cannot wrap.
    if (st.size > limits.max_bytes - *total)
      throw ZipError(fmt::format("the archive declares more than the {} bytes allowed", limits.max_bytes));
    *total += st.size;
    plan.push_back({static_cast<zip_uint64_t>(i), std::move(path), st.size});
  }
  return plan;
}

void WriteEntry(zip_t* archive, const PlannedEntry& entry, OutputFolder& out) {
  // Any throw below destroys the uncommitted file, which removes its temporary name.
  OutputFolder::PendingFile file = out.Create(entry.path);
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> in(zip_fopen_index(archive, entry.index, 0), zip_fclose);
  if (!in)
    throw ZipError(fmt::format("cannot read entry \"{}\": {}", entry.path.Text(), zip_strerror(archive)));
  std::array<char, 64 * 1024> buffer;
  std::uint64_t written = 0;
  for (;;) {
    // Reading continues until 0 because libzip checks the CRC at the end of the data and reports a
    // mismatch as a negative result.
    const zip_int64_t n = zip_fread(in.get(), buffer.data(), buffer.size());
    if (n < 0)
      throw ZipError(
          fmt::format("cannot read entry \"{}\": {}", entry.path.Text(), zip_file_strerror(in.get())));
    if (n == 0) break;
    written += static_cast<std::uint64_t>(n);
    // Tested before the write, so no more than the declared size reaches the disk.
    if (written > entry.size)
      throw ZipError(
          fmt::format("entry \"{}\" inflates past its declared {} bytes", entry.path.Text(), entry.size));
    file.Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
  }
  if (written != entry.size)
    throw ZipError(fmt::format("entry \"{}\" holds {} of its declared {} bytes", entry.path.Text(), written,
                               entry.size));
  file.Commit();
}

}  // namespace

UnpackOutcome Unpack(const Archive& archive, const std::filesystem::path& out, const UnpackLimits& limits) {
  std::uint64_t total = 0;
  const std::vector<PlannedEntry> plan = Plan(archive.get(), limits, &total);
  std::vector<EntryPath> paths;
  paths.reserve(plan.size());
  for (const PlannedEntry& entry : plan) paths.push_back(entry.path);
  CheckTargets(out, paths);
  std::uint64_t free = 0;
  try {
    free = engine::files::FreeBytes(out);
  } catch (const engine::FileError& e) {
    throw ZipError(e.what());
  }
  // The first test guards the unsigned subtraction: 50 free with 100 reserved would wrap to a huge
  // number. With 150 free and 100 reserved, a total of 49 passes and 50 does not.
  if (free < limits.reserve_bytes || total >= free - limits.reserve_bytes)
    return UnpackOutcome::SpaceNotEnough;

  // Constructed only after all checks, because its constructor already creates the output folder.
  OutputFolder folder(out);
  for (const PlannedEntry& entry : plan) {
    if (entry.path.folder)
      folder.MakeFolders(entry.path.parts, entry.path.parts.size());
    else
      WriteEntry(archive.get(), entry, folder);
  }
  return UnpackOutcome::Done;
}

}  // namespace tabla::zip
