/*
 * Starts the crash reporter when the settings hold an app id, and separately makes it the sink of
 * the core's crash reports, which does not depend on that start.
 */
#include "platform/sdk/bugly_toolkit.h"

#include "core/base/crash_report.h"
#include "core/config/app_const.h"
#include "core/config/third_party_const.h"
#include "core/links/content_links.h"
#include "engine/sdk/crash_reporter.h"

namespace tabla {

void BuglyToolkit::OnInit() {
  std::string app_id;
  if (!ThirdPartyConst::TryGetValue("buglyAppID", &app_id)) return;
  using engine::sdk::CrashReporter;
  // Set before Init, so the mode already holds while the reporter starts.
  CrashReporter::SetDebugMode(AppConst::DebugMode || LocalHotfixLink::Get().isLocalHotfix());
  CrashReporter::Init(app_id);
  CrashReporter::EnableUncaughtExceptionHandler();
}

void BuglyToolkit::Install() {
  CrashReport::SetSink([](const std::string& name, const std::string& message, const std::string& stack) {
    engine::sdk::CrashReporter::ReportException(name, message, stack);
  });
}

}  // namespace tabla
