#include "core/app/startup_failure.h"

#include <string>

#include "core/app/tabla_client.h"
#include "core/base/clock_text.h"
#include "core/base/crash_report.h"
#include "core/base/logger.h"
#include "core/links/ui_links.h"

namespace tabla {

void ReportStartupFailure(std::string_view prefix, const std::exception_ptr& error, std::string_view stack,
                          std::string_view dialog_text) {
  const std::string message = ExceptionText(error);
  const std::string head = std::string(prefix) + LocalDateTimeText();
  TipsManagerLink::Get().Push("InitFaild", head + std::string(dialog_text.empty() ? message : dialog_text),
                              &TablaClient::QuitApplication, &TablaClient::QuitApplication, "", "");
  CrashReport::Report("InitFaild", head + message, stack);
  Logger::Error(message);
  TablaClient::QuitWithoutDialogs();
}

}  // namespace tabla
