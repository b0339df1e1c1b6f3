#include "platform/crash_report_file.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "core/base/crash_report.h"
#include "engine/base/files.h"
#include "engine/scene/application.h"

namespace tabla {

std::filesystem::path CrashReportFile::Path() {
  return std::filesystem::path(engine::Application::persistentDataPath()) / kFileName;
}

void CrashReportFile::Append(std::string_view name, std::string_view message, std::string_view stack) {
  nlohmann::ordered_json line;
  line["name"] = std::string(name);
  line["message"] = std::string(message);
  line["stack"] = std::string(stack);
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  static std::mutex mu;
  std::lock_guard lock(mu);
  engine::files::AppendBytes(Path(), text);
}

void CrashReportFile::Install() {
  CrashReport::SetSink([](const std::string& name, const std::string& message, const std::string& stack) {
    Append(name, message, stack);
  });
}

}  // namespace tabla
