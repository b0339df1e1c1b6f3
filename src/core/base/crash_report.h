// CrashReport: the core's road to the crash-report SDK. The platform layer installs the sink that
// delivers a handled-exception report (name, message, stack trace); with no sink installed a report
// goes nowhere. A sink that throws is caught and its failure logged, so reporting never fails.
//
// Thread-safe.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tabla {

class CrashReport {
 public:
  using Sink = std::function<void(const std::string& name, const std::string& message,
                                  const std::string& stack_trace)>;

  // An empty sink uninstalls.
  static void SetSink(Sink sink);
  static bool HasSink();
  static void Report(std::string_view name, std::string_view message, std::string_view stack_trace);
};

}  // namespace tabla
