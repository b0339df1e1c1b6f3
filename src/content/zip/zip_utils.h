// ZipUtils: packs files into zip archives and unpacks zip archives into a folder.
//
// Packers: deflate at level 9, every entry dated now, paths holding ".meta" or ".DS_Store" left out.
// A failure logs "Exception during processing {0}" with its text, leaves no archive (an earlier one
// at the same path stays as it was) and gives false.
//
// Unpackers take outside archives: see zip/unpack.h for what is checked before anything is written.
// Less than 100 MiB free on the device (NativeUtils.GetFreeDiskSpace) gives SpaceNotEnough before the
// archive is read. Any failure sends the crash report "ZipError" ("outputDirPath = " + the folder,
// with the reason), logs the reason as an error and gives FileError. Limits: the settings
// "content.zipMaxBytes" (declared bytes, 4 GiB) and "content.zipMaxEntries" (100,000).
//
// Main thread only (the link and the settings are read there).
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace tabla {

enum class DecompressReturnCode { OK = 0, SpaceNotEnough = 1, FileError = 2 };

std::string_view DecompressReturnCodeName(DecompressReturnCode code);

class ZipUtils {
 public:
  // One archive per file: `inDic` itself when it is a file, else each file directly in the folder;
  // each archive is `outDic`/<the file's name with its extension replaced by ".zip">, holding one
  // entry named with the file's name.
  static bool CompressFileGZipToMultiFile(const std::string& inDic, const std::string& outDic);
  // One archive of every file below `inDic` (sub-folders included), named relative to it with "/".
  static bool CompressFileGZip(const std::string& inDic, const std::string& outFile);
  // One archive of the listed files, each named with its path with every occurrence of `prefix`
  // removed.
  static bool CompressFileGZip(const std::string& prefix, const std::vector<std::string>& filenames,
                               const std::string& outFile);
  static bool CompressSingleFileGZip(const std::string& prefix, const std::string& inFile,
                                     const std::string& outFile);

  // The stream's remaining bytes (at most content.zipMaxBytes of them) as an archive.
  static DecompressReturnCode DecompressFileGZip(std::istream& stream, const std::string& outputDirPath);
  static DecompressReturnCode DecompressFileGZip(const std::string& inputPath,
                                                 const std::string& outputDirPath);
  static DecompressReturnCode DecompressFileGZipBytes(std::string_view buffer,
                                                      const std::string& outputDirpath);
  // Every "*.zip" file directly in `inputDir`, by name; the first result that is not OK ends it.
  static DecompressReturnCode DecompressFileByDirGZip(const std::string& inputDir,
                                                      const std::string& outputDirPath);
};

}  // namespace tabla
