/*
 * Turns reported exceptions into one JSON line each, appended to a file in the persistent data
 * path. The setters fill a State guarded by a mutex, and ReportException copies what it needs from
 * there before it writes. Reports come from direct calls or, once the handler is enabled, from the
 * log listener that picks out Exception entries. A flag per thread stops a report from starting
 * another one through its own logging.
 */
#include "engine/sdk/crash_reporter.h"

#include <fmt/format.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/java/journal.h"
#include "engine/scene/application.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;

struct State {
  std::mutex mu;
  bool debug = false;
  bool started = false;
  // The log listener's id; 0 means that none is installed.
  int listener = 0;
  std::optional<std::string> user_id, channel, version;
};

State& S() {
  static State state;
  return state;
}

void Record(const char* method, Json args) {
  java::Journal::Global().Add({"sdk", "CrashReporter", method, std::move(args), Json{{"type", "void"}}});
}

Json Texts(std::initializer_list<std::string_view> texts) {
  Json out = Json::array();
  for (auto t : texts) out.push_back(java::TypedText(t));
  return out;
}

// Per thread, so a report on one thread doesn't suppress those on others.
thread_local bool reporting = false;

}  // namespace

std::filesystem::path CrashReporter::Path() {
  return std::filesystem::path(Application::persistentDataPath()) / kFileName;
}

void CrashReporter::SetDebugMode(bool on) {
  Record("SetDebugMode", Json::array({{{"type", "boolean"}, {"value", on}}}));
  std::lock_guard lock(S().mu);
  S().debug = on;
}

void CrashReporter::Init(const std::string& app_id) {
  (void)app_id;
  // The id itself is not kept; only the mask reaches the journal.
  Record("Init", Texts({"***"}));
  std::lock_guard lock(S().mu);
  S().started = true;
}

bool CrashReporter::IsStarted() {
  std::lock_guard lock(S().mu);
  return S().started;
}

void CrashReporter::EnableUncaughtExceptionHandler() {
  Record("EnableUncaughtExceptionHandler", Json::array());
  std::lock_guard lock(S().mu);
  // Keeps repeated calls from adding a second listener, which would write each exception twice.
  if (S().listener) return;
  S().listener = Log::AddListener([](const LogEntry& entry) {
    if (entry.type != LogType::Exception || reporting) return;
    ReportException("UncaughtException", entry.message, entry.stack_trace);
  });
}

void CrashReporter::SetUserId(const std::string& user_id) {
  Record("SetUserId", Texts({user_id}));
  std::lock_guard lock(S().mu);
  S().user_id = user_id;
}

void CrashReporter::SetDefaultConfig(const std::string& channel, const std::string& version,
                                     const std::string& user, long delay_seconds) {
  Json args = Texts({channel, version, user});
  args.push_back({{"type", "long"}, {"value", delay_seconds}});
  Record("SetDefaultConfig", args);
  std::lock_guard lock(S().mu);
  S().channel = channel;
  S().version = version;
  // Replaces a user id set earlier through SetUserId; the last call wins. The delay is journaled
  // but not stored.
  S().user_id = user;
}

void CrashReporter::ReportException(std::string_view name, std::string_view message, std::string_view stack) {
  if (reporting) return;
  reporting = true;
  Record("ReportException", Texts({name, message, stack}));
  Json line;
  line["name"] = std::string(name);
  line["message"] = std::string(message);
  line["stack"] = std::string(stack);
  bool debug;
  {
    std::lock_guard lock(S().mu);
    // Unset values leave their key out, while a value set to an empty text is written as "".
    if (S().user_id) line["userId"] = *S().user_id;
    if (S().channel) line["channel"] = *S().channel;
    if (S().version) line["version"] = *S().version;
    debug = S().debug;
  }
  // The indent of -1 keeps the report on one line, with line breaks in the stack escaped. The
  // replace handler substitutes invalid UTF-8, where the default would throw and leave the
  // reporting flag set.
  std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  {
    // Separate from the state's mutex, so threads append one at a time without blocking the
    // setters during file access.
    static std::mutex file_mu;
    std::lock_guard lock(file_mu);
    try {
      files::AppendBytes(Path(), text);
    } catch (const std::exception& e) {
      Log::Error(fmt::format("crash report {} not written: {}", name, e.what()));
    }
  }
  // Uses the copy made under the lock, since logging with mu held could reach a listener that
  // needs the same mutex.
  if (debug) Log::Info(fmt::format("CrashReporter: reported {}", name));
  reporting = false;
}

void CrashReporter::Reset() {
  // The mutex makes State unassignable, so each field is cleared by hand and a new one must be
  // added here. The report file is left in place.
  std::lock_guard lock(S().mu);
  if (S().listener) Log::RemoveListener(S().listener);
  S().listener = 0;
  S().debug = false;
  S().started = false;
  S().user_id.reset();
  S().channel.reset();
  S().version.reset();
}

}  // namespace engine::sdk
