/*
 * Wraps the zip functions for callers that expect results instead of exceptions. Packing runs a
 * packing job and reports success as a bool; Unpacking opens an archive through a callback,
 * unpacks it and returns a DecompressReturnCode. The public methods mostly differ in how they
 * collect the files or obtain the archive, and pass that step in as a lambda so that its
 * exceptions are caught in the same place.
 */
#include "content/zip/zip_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>

#include "content/zip/archive.h"
#include "content/zip/pack.h"
#include "content/zip/unpack.h"
#include "content/zip/zip_error.h"
#include "core/base/crash_report.h"
#include "core/base/logger.h"
#include "core/links/platform_links.h"
#include "engine/base/files.h"
#include "engine/storage/settings.h"

namespace tabla {
namespace {

namespace fs = std::filesystem;

// 100 MiB (100 * 1024 * 1024). It serves both as the early free-space test and as the reserve that
// Unpack keeps.
constexpr std::int64_t kMinimumFreeBytes = 104857600;

zip::UnpackLimits Limits() {
  const auto& settings = engine::Settings::Global();
  zip::UnpackLimits limits;
  // A negative setting is raised to 0 before the cast; -1 would otherwise become the largest
  // unsigned value and lift the limit. The entry limit is handled the same way.
  limits.max_bytes = static_cast<std::uint64_t>(
      std::max<std::int64_t>(0, settings.GetInt("content.zipMaxBytes", std::int64_t{4} << 30)));
  limits.max_entries =
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, settings.GetInt("content.zipMaxEntries", 100000)));
  limits.reserve_bytes = kMinimumFreeBytes;
  return limits;
}

bool Packing(const std::function<void()>& pack) {
  try {
    pack();
    return true;
  } catch (const std::exception& e) {
    Logger::Error(fmt::format("Exception during processing {0}", e.what()));
    return false;
  }
}

DecompressReturnCode Failed(const std::string& outputDirPath, const std::exception& e) {
  CrashReport::Report("ZipError", "outputDirPath = " + outputDirPath, e.what());
  Logger::Error(e.what());
  return DecompressReturnCode::FileError;
}

DecompressReturnCode Unpacking(const std::string& outputDirPath, const std::function<zip::Archive()>& open) {
  try {
    // This test comes before open(), so a stream is not read at all when space is short. Unpack
    // later tests again with the declared sizes and the output folder's own file system.
    if (NativeUtilsLink::Get().GetFreeDiskSpace() < kMinimumFreeBytes)
      return DecompressReturnCode::SpaceNotEnough;
    const zip::Archive archive = open();
    return zip::Unpack(archive, outputDirPath, Limits()) == zip::UnpackOutcome::Done
               ? DecompressReturnCode::OK
               : DecompressReturnCode::SpaceNotEnough;
  } catch (const std::exception& e) {
    return Failed(outputDirPath, e);
  }
}

// Regular files (symbolic links to them included) below `dir`, sorted by path.
std::vector<fs::path> FilesBelow(const fs::path& dir, bool recursive) {
  std::vector<fs::path> found;
  auto take = [&](const fs::directory_entry& entry) {
    if (entry.is_regular_file()) found.push_back(entry.path());
  };
  if (recursive)
    std::for_each(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator(), take);
  else
    std::for_each(fs::directory_iterator(dir), fs::directory_iterator(), take);
  // Directory iteration has no defined order; sorting makes the order of entries and of unpacked
  // archives repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

std::string RemoveAll(std::string text, const std::string& part) {
  // An empty part would be found at the same place forever, so it must return early.
  if (part.empty()) return text;
  // Every occurrence goes, not just a leading one: "ab/x/ab/y" without "ab/" becomes "x/y". The
  // search resumes where the text was cut, so a match formed across the cut and starting before it
  // stays.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

}  // namespace

std::string_view DecompressReturnCodeName(DecompressReturnCode code) {
  switch (code) {
    case DecompressReturnCode::OK:
      return "OK";
    case DecompressReturnCode::SpaceNotEnough:
      return "SpaceNotEnough";
    case DecompressReturnCode::FileError:
      return "FileError";
  }
  return "FileError";
}

bool ZipUtils::CompressFileGZipToMultiFile(const std::string& inDic, const std::string& outDic) {
  return Packing([&] {
    engine::files::CreateDirectories(outDic);
    // A single file gives one archive; a folder gives one for each of its direct files, without
    // descending. "data.json" goes into "data.zip" under the name "data.json".
    const std::vector<fs::path> files =
        fs::is_regular_file(inDic) ? std::vector<fs::path>{inDic} : FilesBelow(inDic, false);
    for (const fs::path& file : files) {
      // The whole path is tested here, so ".meta" in a parent folder's name also skips the file.
      // The recursive CompressFileGZip tests only the part below inDic.
      if (zip::IsSkippedByPackers(file.string())) continue;
      const fs::path archive = fs::path(outDic) / fs::path(file.filename()).replace_extension(".zip");
      zip::Pack(archive, {{file.filename().string(), file}});
    }
  });
}

bool ZipUtils::CompressFileGZip(const std::string& inDic, const std::string& outFile) {
  return Packing([&] {
    std::vector<zip::PackEntry> entries;
    for (const fs::path& file : FilesBelow(inDic, true)) {
      // Names are relative to the input folder: "/in/a/b.txt" below "/in" is stored as "a/b.txt".
      const std::string name = file.lexically_relative(inDic).generic_string();
      if (!zip::IsSkippedByPackers(name)) entries.push_back({name, file});
    }
    zip::Pack(outFile, entries);
  });
}

bool ZipUtils::CompressFileGZip(const std::string& prefix, const std::vector<std::string>& filenames,
                                const std::string& outFile) {
  // Entry names are the given paths with the prefix removed: "/data/x.txt" with "/data/" is stored
  // as "x.txt". If every file is skipped, Pack still writes an archive without entries.
  return Packing([&] {
    std::vector<zip::PackEntry> entries;
    for (const std::string& file : filenames)
      if (!zip::IsSkippedByPackers(file)) entries.push_back({RemoveAll(file, prefix), file});
    zip::Pack(outFile, entries);
  });
}

bool ZipUtils::CompressSingleFileGZip(const std::string& prefix, const std::string& inFile,
                                      const std::string& outFile) {
  return CompressFileGZip(prefix, std::vector<std::string>{inFile}, outFile);
}

DecompressReturnCode ZipUtils::DecompressFileGZip(std::istream& stream, const std::string& outputDirPath) {
  // Declared outside the lambda because the archive keeps a view of these bytes; they must live
  // until Unpacking has finished with it.
  std::string bytes;
  return Unpacking(outputDirPath, [&] {
    const std::uint64_t limit = Limits().max_bytes;
    char chunk[64 * 1024];
    // The last read usually fails for lack of data yet still delivers some, hence the gcount test.
    // A stream of 100000 bytes gives 65536, then 34464, then nothing.
    while (stream.read(chunk, sizeof chunk) || stream.gcount() > 0) {
      bytes.append(chunk, static_cast<size_t>(stream.gcount()));
      // The limit for unpacked bytes also caps the packed input, so an endless stream is stopped
      // within one chunk of it.
      if (bytes.size() > limit)
        throw zip::ZipError(fmt::format("the archive is longer than {} bytes", limit));
    }
    // The end of the stream is the normal way out of the loop; only a real read error sets bad.
    if (stream.bad()) throw zip::ZipError("cannot read the archive's stream");
    return zip::Archive::OpenBytes(bytes);
  });
}

DecompressReturnCode ZipUtils::DecompressFileGZip(const std::string& inputPath,
                                                  const std::string& outputDirPath) {
  return Unpacking(outputDirPath, [&] { return zip::Archive::OpenFile(inputPath); });
}

DecompressReturnCode ZipUtils::DecompressFileGZipBytes(std::string_view buffer,
                                                       const std::string& outputDirpath) {
  // The buffer is viewed, not copied, and must stay unchanged until this call returns.
  return Unpacking(outputDirpath, [&] { return zip::Archive::OpenBytes(buffer); });
}

DecompressReturnCode ZipUtils::DecompressFileByDirGZip(const std::string& inputDir,
                                                       const std::string& outputDirPath) {
  std::vector<fs::path> archives;
  try {
    // Only direct children whose extension is exactly ".zip" are taken, so "A.ZIP" is passed over.
    // A folder without archives gives OK.
    for (const fs::path& file : FilesBelow(inputDir, false))
      if (file.extension() == ".zip") archives.push_back(file);
  } catch (const std::exception& e) {
    return Failed(outputDirPath, e);
  }
  for (const fs::path& archive : archives) {
    // The archives share one output folder and run in path order, so a later one replaces files of
    // the same name. The first failure ends the loop and leaves what earlier archives wrote.
    const DecompressReturnCode code = DecompressFileGZip(archive.string(), outputDirPath);
    if (code != DecompressReturnCode::OK) return code;
  }
  return DecompressReturnCode::OK;
}

}  // namespace tabla
