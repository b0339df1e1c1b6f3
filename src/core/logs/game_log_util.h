// GameLogUtil: log files the scripts write under a root folder of their choice, file and folder
// operations on full paths, and uploads of a whole file or a byte range (see log_upload.h).
//
// One file is open at a time: Write to another name closes it and opens the new one for appending
// (created when missing). The root is joined to names without a separator, so it ends with one.
// Operations on a missing path throw engine::FileError (a script sees an error), except the tests
// for existence and DirectoryDelete, which does nothing then.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace tabla {

class GameLogUtil {
 public:
  static void SetRootPath(const std::string& path);

  static void FileMove(const std::string& oldPath, const std::string& newPath);
  static void FileDelete(const std::string& path);
  static bool FileExists(const std::string& path);
  static void DirectoryCreate(const std::string& path);
  static bool DirectoryExist(const std::string& path);
  static void DirectoryDelete(const std::string& path, bool recursive);
  // The lengths of the files directly in the folder, summed.
  static std::int64_t DirectorySize(const std::string& path);

  // Appends `content` and a line break to RootPath + file, and flushes.
  static void Write(const std::string& file, const std::string& content);
  // Closes the open file, if any (a failure is logged as an error); the open file is forgotten in
  // every case.
  static void CloseLogFile();
  // The open file's current length when `file` is it, else the length of RootPath + file.
  static std::int64_t GetFileLength(const std::string& file);

  // As ADLocalLog's, after closing the open log file when it is the one uploaded.
  static bool SendFileToServer(const std::string& id, const std::string& url, const std::string& filepath,
                               const std::string& fieldname);
  static bool SendFileSegmentToServer(const std::string& id, const std::string& url,
                                      const std::string& filepath, std::int64_t start, std::int64_t end,
                                      const std::string& fieldname);

 private:
  static void CloseIfUploaded(const std::string& filepath);
};

}  // namespace tabla
