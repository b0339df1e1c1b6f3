/*
 * Keeps one process-wide sink behind a mutex and hands out shared copies of it. Report calls its
 * copy with the lock released, so a sink may itself call SetSink, and a sink replaced meanwhile
 * lives until its call returns.
 */
#include "core/base/crash_report.h"

#include <memory>
#include <mutex>

#include "core/base/logger.h"

namespace tabla {
namespace {

struct SinkSlot {
  std::mutex mu;
  std::shared_ptr<const CrashReport::Sink> sink;
};

SinkSlot& Slot() {
  static SinkSlot slot;
  return slot;
}

std::shared_ptr<const CrashReport::Sink> Current() {
  std::lock_guard lock(Slot().mu);
  return Slot().sink;
}

}  // namespace

void CrashReport::SetSink(Sink sink) {
  std::lock_guard lock(Slot().mu);
  // An empty function becomes a null pointer, so callers need to test only the pointer.
  Slot().sink = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
}

bool CrashReport::HasSink() {
  return Current() != nullptr;
}

void CrashReport::Report(std::string_view name, std::string_view message, std::string_view stack_trace) {
  auto sink = Current();
  if (!sink) return;
  try {
    (*sink)(std::string(name), std::string(message), std::string(stack_trace));
  } catch (const std::exception& e) {
    Logger::Error(std::string("crash report not delivered: ") + e.what());
  }
}

}  // namespace tabla
