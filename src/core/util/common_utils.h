// CommonUtils: flat JSON key files under the data folder, version comparison, MD5 and URL texts,
// speed texts, key codes and handled-exception reports.
//
// Key files: a file name is relative to FileRootPath (Util::DataPath); an absolute name, a ".." part
// or a zero byte is refused (std::invalid_argument) before anything is read or written. Each file
// holds one JSON object written compactly, in key order of insertion. Flat files map text keys to
// text values; player files map an id to an object of text keys and values. A missing file is
// created empty on first read; an empty file counts as an empty object. File-system errors
// (engine::FileError) and a text that is not a JSON object (std::runtime_error) reach the caller.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace tabla {

class CommonUtils {
 public:
  static std::string FileRootPath();

  static std::string GetFileContent(const std::string& fileName);
  static void SaveFileContent(const std::string& fileName, std::string_view content);
  static void SaveToFile(const std::string& fileName, const std::string& key, const std::string& val);
  static void SaveKeyFile(const std::string& fileName, const std::string& key, const std::string& val);
  static std::string GetByFile(const std::string& fileName, const std::string& key,
                               const std::string& delVal);
  static void DelByFile(const std::string& fileName, const std::string& key);
  static std::string GetPlayerInfo(const std::string& fileName, const std::string& id, const std::string& key,
                                   const std::string& delVal);
  static void SavePlayerInfo(const std::string& fileName, const std::string& id, const std::string& key,
                             const std::string& value);

  // The number of a key code by its input name ("escape" 27, "a" 97, "f1" 282); 0 for an unknown name.
  static int GetKeyCodeNum(std::string_view key);
  // Speed text of `distance` megabytes in `time` seconds: "1.5MB/s", "1024KB/s", "0B/s". A time of
  // 0 or less gives "0B/s".
  static std::string TransformNetSpeedStr(float distance, float time);
  // 1, -1 or 0 comparing dotted versions piece by piece as 32-bit integers (a missing piece is 0).
  // Throws std::invalid_argument for a piece that is not an integer (an empty one included).
  static int CompareVersion(std::string_view versionA, std::string_view versionB);
  // MD5 of the ASCII bytes of `input` (each character outside ASCII becomes "?"), upper-case hex.
  static std::string CreateMD5Hash(std::string_view input);
  // URL escaping: UTF-8 bytes; blank as "+"; bytes below 32 or above 126 and the characters
  // @&;:<>=?"'/\!#%+$,{}|^[]` as "%" and two lower-case hex digits; every other byte unchanged.
  static std::string EscapeURL(std::string_view url);
  // A handled-exception report to the crash reporter.
  static void ReportException(std::string_view name, std::string_view message, std::string_view stackTrace);
};

}  // namespace tabla
