// The crash reporter's stand-in. Reports go to "CrashReports.jsonl" in the persistent data folder,
// one JSON object a line:
//   {"name":"InitFaild","message":"...","stack":"...","userId":"42","channel":"demo","version":"1.2.3"}
// "userId", "channel" and "version" appear once SetUserId and SetDefaultConfig have set them.
// Reports made before Init are written too. With the uncaught-exception handler on, every exception
// entry of the engine log (what the engine catches at component callbacks, routines and posted tasks)
// is reported as well, under the name "UncaughtException". Texts that are not valid UTF-8 have their
// bad bytes replaced. Calls are journaled with the kind "sdk" (the app id as "***"). Thread-safe.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::sdk {

class CrashReporter {
 public:
  static constexpr std::string_view kFileName = "CrashReports.jsonl";

  static void SetDebugMode(bool on);
  static void Init(const std::string& app_id);
  static bool IsStarted();
  static void EnableUncaughtExceptionHandler();
  static void SetUserId(const std::string& user_id);
  static void SetDefaultConfig(const std::string& channel, const std::string& version,
                               const std::string& user, long delay_seconds);
  // Never throws: a report that cannot be written is logged as an error.
  static void ReportException(std::string_view name, std::string_view message, std::string_view stack);

  static std::filesystem::path Path();
  static void Reset();
};

}  // namespace engine::sdk
