// CoreEnv: a fresh setting for tests of the core services: app, data and cache folders in a
// temporary folder, a bound preference store, empty settings, no cached resources, the core's
// static state reset, the engine log captured and crash reports recorded. Header-only, for test
// executables that link tabla_core.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/base/crash_report.h"
#include "core/base/host_links.h"
#include "core/base/logger.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/config/third_party_const.h"
#include "core/text/multi_language_util.h"
#include "core/text/system_language.h"
#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/storage/preferences.h"
#include "engine/storage/settings.h"
#include "support/temp_dir.h"

namespace tabla::testing {

// Filled by position from the crash sink's three arguments, so the field order must stay name,
// message, stack.
struct CrashRecord {
  std::string name, message, stack;
};

// The log, settings, preference binding and crash sink it sets are process-wide, so only one may
// live at a time: a second would take over the state of the first.
class CoreEnv {
 public:
  CoreEnv() {
    // Reset comes before the sink and listener calls, as it could otherwise undo them.
    engine::Log::Reset();
    engine::Log::SetStderrSink(false);
    engine::Log::AddListener([this](const engine::LogEntry& e) { logs.push_back(e); });
    engine::Application::Configure({app(), data(), cache()}, engine::Platform::Desktop);
    // prefs_ owns the store while PlayerPrefs gets a raw pointer, so the binding must end before
    // prefs_ is destroyed.
    prefs_ = std::make_unique<engine::Preferences>(dir / "prefs.sqlite");
    engine::PlayerPrefs::Bind(prefs_.get());
    engine::Settings::SetGlobal(engine::Settings());
    ResetCore();
    CrashReport::SetSink([this](const std::string& n, const std::string& m, const std::string& s) {
      reports.push_back({n, m, s});
    });
  }

  // This body runs before any member is destroyed, so the sink that captures `this` and the raw
  // preferences pointer are withdrawn while reports and prefs_ still exist.
  ~CoreEnv() {
    ResetCore();
    CrashReport::SetSink(nullptr);
    engine::PlayerPrefs::Bind(nullptr);
    engine::Settings::SetGlobal(engine::Settings());
    engine::Log::Reset();
  }

  std::filesystem::path app() const { return dir / "app"; }
  std::filesystem::path data() const { return dir / "data"; }
  std::filesystem::path cache() const { return dir / "cache"; }

  // `relative` must not start with a slash: joining an absolute path would replace the folder in
  // front of it.
  void WriteResource(const std::string& relative, const std::string& text) const {
    WriteFile(app() / "Resources" / relative, text);
  }
  void WriteChannel(const std::string& id, const std::string& branch, const std::string& app_name = "Tabla") {
    // The arguments are spliced into the JSON as they are, so a quote or backslash in them must
    // arrive already escaped. With id "demo" and an empty branch the text holds "ChannelID":
    // "demo" and "Branch": "".
    WriteResource("Data/ChannelData.asset", R"({"$type": "ChannelData", "ChannelID": ")" + id +
                                                R"(", "Version": "1.2.3", "Branch": ")" + branch +
                                                R"(", "Svn": 7, "ModuleCtl": 2, "AppName": ")" + app_name +
                                                R"("})");
  }

  // Messages of the captured log entries of one type.
  std::vector<std::string> Messages(engine::LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : logs)
      if (e.type == type) out.push_back(e.message);
    return out;
  }

  // Declared first and so destroyed last: prefs_, whose file lies in this folder, goes before it.
  TempDir dir;
  std::vector<engine::LogEntry> logs;
  std::vector<CrashRecord> reports;

 private:
  // Runs at both ends of a CoreEnv, so neither an earlier test's leftovers nor this test's changes
  // carry over in these statics.
  static void ResetCore() {
    engine::Resources::ClearCache();
    AppData::SetChannelData(nullptr);
    AppData::SetHotUpdateData(nullptr);
    ThirdPartyConst::Reset();
    TablaConst::ForgetWrittenSettings();
    AppConst::ForgetWrittenSettings();
    MultiLanguageUtil::ClearCaches();
    PersistentDataMgr::Version.clear();
    AppConst::DebugMode = false;
    HostLinks::Get() = HostLinks();
    SystemLanguage::SetSource(nullptr);
    Logger::SetLevel(LogLevel::DebugLevel);
  }

  std::unique_ptr<engine::Preferences> prefs_;
};

}  // namespace tabla::testing
