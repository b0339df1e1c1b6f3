#include "core/app/app_startup_state.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <stdexcept>

#include "core/app/corvana_fsm_state_machine.h"
#include "core/app/startup_failure.h"
#include "core/app/tabla_client.h"
#include "core/base/clock_text.h"
#include "core/base/coroutine_manager.h"
#include "core/base/crash_report.h"
#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/config/game_state_type.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/links/content_links.h"
#include "core/text/localizable.h"
#include "core/text/multi_language_util.h"
#include "core/util/streaming_asset.h"
#include "core/util/util.h"
#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "engine/scene/web_await.h"

namespace tabla {
namespace {

constexpr const char* kPrefix = "StartUp:";

std::int32_t RandomStamp() {
  std::random_device device;
  std::uniform_int_distribution<std::int32_t> pick(0, std::numeric_limits<std::int32_t>::max());
  return pick(device);
}

// A value as the error texts quote it: at most 64 bytes.
std::string Quoted(std::string_view text) {
  constexpr size_t kShown = 64;
  return "\"" + std::string(text.substr(0, kShown)) + (text.size() > kShown ? "...\"" : "\"");
}

// Int32.Parse of the value's text: a JSON integer, or a text holding one.
std::int32_t ParseInt32(const nlohmann::json& value, const std::string& file) {
  const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
  std::int32_t parsed = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, parsed);
  if (text.empty() || error != std::errc() || stop != end)
    throw std::invalid_argument(file + ": the timestamp " + Quoted(text) + " is not a 32-bit integer");
  return parsed;
}

std::string Upper(std::string code) {
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
  return code;
}

void ReportRoutineFailure(const std::exception_ptr& error, const char* routine) {
  ReportStartupFailure(kPrefix, error, std::string("AppStartupState.") + routine);
}

}  // namespace

AppStartupState::AppStartupState(CorvanaFSMStateMachine* machine)
    : CorvanaFSMState(0, "AppStartup"), machine_(machine) {}

void AppStartupState::OnEnter(CorvanaFSMState*) {
  try {
    if (!AppConst::DebugMode || LocalHotfixLink::Get().isLocalHotfix()) {
      CoroutineManager::AddCoroutine(StartCheck(LifeToken()), "AppStartupState.StartCheck");
    } else {
      CoroutineManager::AddCoroutine(StartTest(LifeToken()), "AppStartupState.StartTest");
    }
  } catch (...) {
    ReportStartupFailure(kPrefix, std::current_exception(), "AppStartupState.OnEnter");
  }
}

bool AppStartupState::NeedsLanguageRefresh() const {
  return PersistentDataMgr::GetInt(TablaConst::DeviceTimeStampKey, -1) != appTimeStamp ||
         !engine::files::IsDirectory(Util::LanguageDirectory());
}

engine::Routine AppStartupState::StartCheck(std::weak_ptr<void> life) {
  std::exception_ptr failure;
  try {
    engine::Routine stamp = GetAppTimeStamp(life);
    co_await std::move(stamp);
    if (life.expired()) co_return;
    if (NeedsLanguageRefresh()) {
      CoroutineManager::AddCoroutine(CopyLanguageFile(), "AppStartupState.CopyLanguageFile");
      engine::Routine recover = RecoverAppFile();
      co_await std::move(recover);
      if (life.expired()) co_return;
    }
    engine::Routine init = VersionManagerLink::Get().Init();
    co_await std::move(init);
    if (life.expired()) co_return;
    machine_->ChangeState(1);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !life.expired()) ReportRoutineFailure(failure, "StartCheck");
}

engine::Routine AppStartupState::StartTest(std::weak_ptr<void> life) {
  std::exception_ptr failure;
  try {
    engine::Routine init = VersionManagerLink::Get().Init();
    co_await std::move(init);
    if (life.expired()) co_return;
    engine::Routine stamp = GetAppTimeStamp(life);
    co_await std::move(stamp);
    if (life.expired()) co_return;
    if (NeedsLanguageRefresh()) {
      CoroutineManager::AddCoroutine(CopyLanguageFile(), "AppStartupState.CopyLanguageFile");
      TablaClient::UpdateProgress(Localizable::GetGameStateStr(GameStateType::AppStartup), -1);
      PersistentDataMgr::SetInt(TablaConst::DeviceTimeStampKey, appTimeStamp);
    }
    machine_->ChangeState(2);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !life.expired()) ReportRoutineFailure(failure, "StartTest");
}

engine::Routine AppStartupState::GetAppTimeStamp(std::weak_ptr<void> life) {
  const std::string path = engine::Application::streamingAssetsPath() + "/" + "AppVersion.txt";
  std::optional<std::string> content;
  std::exception_ptr unreadable;
  if (engine::Application::isAndroid()) {
    auto request = engine::WebRequest::Get(StreamingAssetUrl(path));
    request->Send();
    engine::WaitUntil done = engine::WaitForRequest(request);
    co_await done;
    if (life.expired()) co_return;
    if (!request->isNetworkError()) content = std::string(request->text());
  } else {
    try {
      if (engine::files::Exists(path)) content = engine::files::ReadText(path);
    } catch (...) {
      unreadable = std::current_exception();
    }
  }
  try {
    if (unreadable) std::rethrow_exception(unreadable);
    if (!content) throw std::runtime_error(path + ": the file cannot be read");
    TakeTimeStamp(path, *content);
  } catch (const std::exception& e) {
    appTimeStamp = RandomStamp();
    CrashReport::Report("InitFaild", kPrefix + LocalDateTimeText() + e.what(),
                        "AppStartupState.GetAppTimeStamp");
    Logger::Error(e.what());
  }
}

void AppStartupState::TakeTimeStamp(const std::string& file, const std::string& content) {
  const nlohmann::json data = nlohmann::json::parse(content, nullptr, false);
  if (data.is_discarded() || !data.is_object())
    throw std::invalid_argument(file + ": " + Quoted(content) + " is not a JSON object");
  if (auto it = data.find("timestamp"); it != data.end()) appTimeStamp = ParseInt32(*it, file);
}

engine::Routine AppStartupState::RecoverAppFile() {
  PersistentDataMgr::DeleteAll();
  PersistentDataMgr::SetInt(TablaConst::DeviceTimeStampKey, -1);
  VersionManagerLink::Get().ClearDownloadData();
  PersistentDataMgr::SetInt(TablaConst::DeviceTimeStampKey, appTimeStamp);
  auto channel = AppData::ChannelData();
  if (!channel) throw std::runtime_error("RecoverAppFile: no channel record");
  PersistentDataMgr::SetInt(TablaConst::SvnVersionKey, channel->Svn);
  co_await engine::NextFrame();
}

engine::Routine AppStartupState::CopyLanguageFile() {
  const std::string source = engine::Application::streamingAssetsPath() + "/CSLanguage/";
  const std::string target = Util::LanguageDirectory();
  engine::Routine list = CopyRawAssetToPath(source + "SupportLanguage.txt", target + "SupportLanguage.txt");
  co_await std::move(list);
  for (const std::string& code : MultiLanguageUtil::GetSupportLanguage()) {
    const std::string upper = Upper(code);
    CoroutineManager::AddCoroutine(
        CopyRawAssetToPath(FormatText("{0}CSLocalizable_{1}.txt", {source, upper}),
                           FormatText("{0}CSLocalizable_{1}.txt", {target, upper})),
        "AppStartupState.CopyRawAssetToPath");
  }
}

engine::Routine AppStartupState::CopyRawAssetToPath(std::string sourcePath, std::string desPath) {
  const std::filesystem::path des(desPath);
  engine::files::CreateDirectories(des.parent_path());
  if (engine::files::Exists(des)) engine::files::RemoveFile(des);
  if (engine::Application::isAndroid()) {
    auto request = engine::WebRequest::Get(StreamingAssetUrl(sourcePath));
    request->Send();
    engine::WaitUntil done = engine::WaitForRequest(request);
    co_await done;
    if (request->result() != engine::WebResult::Success) {
      Logger::Infor("ReleaseResources  file is wrong ::" + request->error());
      co_return;
    }
    // A copy of a packaged file: replaced whole, not synced (the next start can copy it again).
    engine::files::WriteAtomic(des, request->bytes(), engine::files::Sync::kNo);
    co_await engine::NextFrame();
  } else {
    if (engine::files::Exists(sourcePath)) {
      engine::files::Copy(sourcePath, des, engine::files::Sync::kNo);
    } else {
      Logger::Warning(FormatText("[CopyRawAssetToPath] 找不到当前源文件({0})，复制失败", {sourcePath}));
    }
    co_await engine::WaitForEndOfFrame();
  }
}

}  // namespace tabla
