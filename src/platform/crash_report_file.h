// CrashReportFile: the crash-report SDK's stand-in on this host. Each handled-exception report is
// appended to "CrashReports.jsonl" in the persistent data folder as one JSON object on one line:
//   {"name":"InitFaild","message":"...","stack":"..."}
// Texts that are not valid UTF-8 have their bad bytes replaced. Thread-safe.
#pragma once

#include <filesystem>
#include <string_view>

namespace tabla {

class CrashReportFile {
 public:
  static constexpr std::string_view kFileName = "CrashReports.jsonl";

  static std::filesystem::path Path();
  // Throws engine::FileError when the file cannot be written.
  static void Append(std::string_view name, std::string_view message, std::string_view stack);
  // Makes this file the sink of CrashReport (core/crash_report.h).
  static void Install();
};

}  // namespace tabla
