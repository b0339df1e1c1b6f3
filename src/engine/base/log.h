// The engine log: information, warning, error and exception entries.
//
// Entries pass an enabled flag and a type filter (an entry passes when its type is at least as severe
// as the filter; exceptions always pass while the log is enabled). Passing entries go to the sinks
// (standard error, a file) and to listeners. Entries made on a thread other than the main thread are
// queued and reach sinks and listeners when the main thread calls DeliverQueued(), so listeners only
// ever run on the main thread. A listener that throws is reported on the sinks and the other
// listeners still get the entry; entries a listener makes reach the sinks only, so no listener is
// ever re-entered. All functions are thread-safe.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Numbered by severity, most severe first (Exception is handled apart from the ordering).
enum class LogType { Error = 0, Assert = 1, Warning = 2, Info = 3, Exception = 4 };

std::string_view LogTypeName(LogType type);

struct LogEntry {
  LogType type;
  std::string message;
  std::string stack_trace;
};

class Log {
 public:
  using Listener = std::function<void(const LogEntry&)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Exception(std::string_view message, std::string_view stack_trace = {});
  static void Write(LogType type, std::string_view message, std::string_view stack_trace = {});

  static void SetEnabled(bool enabled);
  static bool enabled();
  static void SetFilter(LogType filter);
  static LogType filter();
  // While set, every entry passes whatever the filter says (a developer switch of the player).
  static void SetPassAll(bool pass_all);
  static bool IsAllowed(LogType type);

  // Listeners are called in the order they were added, on the main thread.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  static void SetStderrSink(bool on);
  // Appends to `path`; an empty path closes the file sink. Returns false when the file cannot be opened.
  static bool SetFileSink(const std::filesystem::path& path);

  // The calling thread becomes the main thread.
  static void SetMainThread();
  static bool OnMainThread();
  static void DeliverQueued();

  // Back to the start-up state: enabled, no filter, stderr sink on, no listeners, no file, no queue.
  static void Reset();
};

}  // namespace engine
