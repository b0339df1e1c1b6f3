/*
 * Filters log entries and delivers them to sinks and listeners, with one mutex guarding the shared
 * LogState. Write checks the filter, then queues the entry if the caller is off the main thread,
 * or drains the queue and calls Dispatch if it is on it. Dispatch writes the sinks under the lock
 * but runs listeners after releasing it, because they may call Log again and std::mutex is not
 * recursive. Functions ending in Locked expect the caller to hold the mutex.
 */
#include "engine/base/log.h"

#include <fmt/format.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/exception_text.h"

namespace engine {
namespace {

struct ListenerSlot {
  int id;
  Log::Listener fn;
};

struct LogState {
  std::mutex mu;
  bool enabled = true;
  LogType filter = LogType::Exception;  // Exception as a filter lets every type through.
  bool pass_all = false;
  bool stderr_sink = true;
  std::FILE* file = nullptr;
  std::vector<ListenerSlot> listeners;
  int next_listener = 1;
  std::thread::id main_thread = std::this_thread::get_id();
  std::deque<LogEntry> queued;
};

// Built on first use, so logging works during static initialisation; the thread that gets here
// first counts as main until SetMainThread or Reset.
LogState& State() {
  static LogState state;
  return state;
}

// The enabled flag outranks pass_all and exceptions. Otherwise lower numbers are more severe: with
// the filter at Warning (2), Assert (1) passes and Info (3) does not.
bool AllowedLocked(const LogState& s, LogType type) {
  if (!s.enabled) return false;
  if (s.pass_all || type == LogType::Exception || s.filter == LogType::Exception) return true;
  return static_cast<int>(type) <= static_cast<int>(s.filter);
}

void WriteSinksLocked(LogState& s, const LogEntry& e) {
  auto line = fmt::format("[{}] {}\n", LogTypeName(e.type), e.message);
  if (!e.stack_trace.empty()) {
    line += e.stack_trace;
    if (line.back() != '\n') line += '\n';
  }
  if (s.stderr_sink) std::fwrite(line.data(), 1, line.size(), stderr);
  if (s.file) {
    std::fwrite(line.data(), 1, line.size(), s.file);
    // Flushed per entry so that the file already holds the last lines if the process crashes.
    std::fflush(s.file);
  }
}

// True while listeners run: entries they make reach the sinks only, so no listener is re-entered.
thread_local bool in_listeners = false;

// Called without the lock held, on the main thread. A listener that throws is reported on the sinks
// and the others still get the entry.
void Dispatch(const LogEntry& e) {
  auto& s = State();
  std::vector<ListenerSlot> listeners;
  {
    std::lock_guard lock(s.mu);
    WriteSinksLocked(s, e);
    if (in_listeners) return;
    // A copy lets listeners add or remove listeners while the loop runs; one removed meanwhile
    // still gets this entry.
    listeners = s.listeners;
  }
  in_listeners = true;
  for (auto& l : listeners) {
    try {
      l.fn(e);
    } catch (...) {
      LogEntry failure{LogType::Exception, "a log listener threw: " + ExceptionText(std::current_exception()), {}};
      std::lock_guard lock(s.mu);
      WriteSinksLocked(s, failure);
    }
  }
  in_listeners = false;
}

}  // namespace

std::string_view LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error:
      return "error";
    case LogType::Assert:
      return "assert";
    case LogType::Warning:
      return "warning";
    case LogType::Info:
      return "info";
    case LogType::Exception:
      return "exception";
  }
  return "?";
}

void Log::Info(std::string_view message) {
  Write(LogType::Info, message);
}
void Log::Warning(std::string_view message) {
  Write(LogType::Warning, message);
}
void Log::Error(std::string_view message) {
  Write(LogType::Error, message);
}
void Log::Exception(std::string_view message, std::string_view stack_trace) {
  Write(LogType::Exception, message, stack_trace);
}

void Log::Write(LogType type, std::string_view message, std::string_view stack_trace) {
  auto& s = State();
  // The views are copied because a queued entry can outlive the caller's text.
  LogEntry entry{type, std::string(message), std::string(stack_trace)};
  {
    std::lock_guard lock(s.mu);
    // Tested once, here: entries already queued are still delivered if the log is disabled later.
    if (!AllowedLocked(s, type)) return;
    if (std::this_thread::get_id() != s.main_thread) {
      s.queued.push_back(std::move(entry));
      return;
    }
  }
  // Older entries from other threads go out before this one.
  DeliverQueued();
  Dispatch(entry);
}

void Log::SetEnabled(bool enabled) {
  std::lock_guard lock(State().mu);
  State().enabled = enabled;
}
bool Log::enabled() {
  std::lock_guard lock(State().mu);
  return State().enabled;
}
void Log::SetFilter(LogType filter) {
  std::lock_guard lock(State().mu);
  State().filter = filter;
}
LogType Log::filter() {
  std::lock_guard lock(State().mu);
  return State().filter;
}
void Log::SetPassAll(bool pass_all) {
  std::lock_guard lock(State().mu);
  State().pass_all = pass_all;
}
bool Log::IsAllowed(LogType type) {
  std::lock_guard lock(State().mu);
  return AllowedLocked(State(), type);
}

int Log::AddListener(Listener listener) {
  std::lock_guard lock(State().mu);
  // Ids keep counting through Reset, so an old id cannot remove a newer listener.
  int id = State().next_listener++;
  State().listeners.push_back({id, std::move(listener)});
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(State().mu);
  auto& v = State().listeners;
  std::erase_if(v, [id](const ListenerSlot& l) { return l.id == id; });
}

void Log::SetStderrSink(bool on) {
  std::lock_guard lock(State().mu);
  State().stderr_sink = on;
}

bool Log::SetFileSink(const std::filesystem::path& path) {
  std::lock_guard lock(State().mu);
  auto& s = State();
  // The old file is closed before the new one is opened, so a failed open leaves no file sink.
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "ab");
  return s.file != nullptr;
}

void Log::SetMainThread() {
  std::lock_guard lock(State().mu);
  State().main_thread = std::this_thread::get_id();
}

bool Log::OnMainThread() {
  std::lock_guard lock(State().mu);
  return State().main_thread == std::this_thread::get_id();
}

void Log::DeliverQueued() {
  auto& s = State();
  if (in_listeners) return;  // the entries wait for the end of the current delivery
  for (;;) {
    LogEntry entry;
    {
      std::lock_guard lock(s.mu);
      if (s.queued.empty() || std::this_thread::get_id() != s.main_thread) return;
      entry = std::move(s.queued.front());
      s.queued.pop_front();
    }
    // Runs unlocked because Dispatch takes the mutex itself; popping one entry per round also
    // picks up those queued meanwhile.
    Dispatch(entry);
  }
}

void Log::Reset() {
  std::lock_guard lock(State().mu);
  auto& s = State();
  s.enabled = true;
  s.filter = LogType::Exception;
  s.pass_all = false;
  s.stderr_sink = true;
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.listeners.clear();
  // Entries still waiting are dropped without reaching a sink.
  s.queued.clear();
  s.main_thread = std::this_thread::get_id();
}

}  // namespace engine
