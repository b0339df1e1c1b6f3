// Captures the engine log for a test: resets it, silences standard error and records every entry
// that passes; resets the log again when it goes.
#pragma once

#include <vector>

#include "engine/base/log.h"

namespace tabla::testing {

class LogCapture {
 public:
  LogCapture() {
    engine::Log::Reset();
    engine::Log::SetStderrSink(false);
    engine::Log::AddListener([this](const engine::LogEntry& e) { entries.push_back(e); });
  }
  ~LogCapture() { engine::Log::Reset(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  size_t size() const { return entries.size(); }
  bool empty() const { return entries.empty(); }
  const engine::LogEntry& operator[](size_t i) const { return entries[i]; }
  void clear() { entries.clear(); }

  std::vector<engine::LogEntry> entries;
};

}  // namespace tabla::testing
