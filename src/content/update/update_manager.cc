#include "content/update/update_manager.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/package/digest.h"
#include "content/package/transfer_worker.h"
#include "content/routine_tracking.h"
#include "content/update/local_hotfix.h"
#include "content/version_manager.h"
#include "core/app/startup_failure.h"
#include "core/app/tabla_client.h"
#include "core/base/clock_text.h"
#include "core/base/coroutine_manager.h"
#include "core/base/crash_report.h"
#include "core/base/logger.h"
#include "core/base/number_text.h"
#include "core/base/text_format.h"
#include "core/config/app_data.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/links/platform_links.h"
#include "core/links/ui_links.h"
#include "core/text/localizable.h"
#include "core/util/common_utils.h"
#include "core/util/util.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/device/reachability.h"
#include "engine/storage/settings.h"
#include "net/http/corvana_http_client.h"
#include "net/diagnosis/net_work_utils.h"

namespace tabla {
namespace {

constexpr double kMegabyte = 1048576.0;

bool AllowLoopbackHttp() {
  return engine::Settings::Global().GetBool("content.allowLoopbackHttp", false);
}

bool OnCarrier() {
  return engine::Reachability::Current() == engine::NetworkReachability::ReachableViaCarrierDataNetwork;
}

bool OnLan() {
  return engine::Reachability::Current() == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Caption(int step) {
  TablaClient::UpdateProgress(Localizable::GetVersionCheckStr(step), -1);
}

std::string TwoDecimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

void Push(const std::string& id, const std::string& content, std::function<void()> confirm,
          std::function<void()> cancel, const std::string& confirm_text, const std::string& cancel_text) {
  TipsManagerLink::Get().Push(id, content, std::move(confirm), std::move(cancel), confirm_text, cancel_text);
}

std::string LowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "netError": Retry runs the whole phase again with the same finish action; the other button opens
// the network diagnosis with its skip button.
void PushNetError(std::function<void()> finish) {
  Push(
      "netError", Localizable::NetWorkError(),
      [finish] {
        CoroutineManager::AddCoroutine(UpdateManager::Instance()->HotUpdateHandle(finish),
                                       "UpdateManager.HotUpdateHandle");
      },
      [] { NetWorkUtils::OpenNetworkDetection(true); }, Localizable::Retry(),
      std::string(Localizable::NetworkDetection));
}

}  // namespace

UpdateManager::AppPlatform UpdateManager::CurrentPlatform() {
  if (platformOverride) return *platformOverride;
  return engine::Application::isAndroid() ? AppPlatform::Android : AppPlatform::Other;
}

void UpdateManager::Finish() {
  if (updateFinish) updateFinish();
}

// --- The version request.

engine::Routine UpdateManager::RequestVersionInfo(bool showProgress) {
  if (showProgress) Caption(1);
  isRequestingVersion = true;
  struct Clear {
    ~Clear() { isRequestingVersion = false; }
  } clear;
  std::string url;
  try {
    url = Util::HotUpdateInfoUrl();
  } catch (const std::exception& e) {
    Logger::Error(std::string("[UpdateManager.RequestVersionInfo] ") + e.what());
    co_return;
  }
  if (!content::TransferUrlAllowed(url, AllowLoopbackHttp())) {
    Logger::Error("[UpdateManager.RequestVersionInfo] refused URL (only https): " + url);
    co_return;
  }
  auto request = engine::WebRequest::Get(url);
  co_await net::CorvanaHttpClient::Instance()->request(request, &OnGetVersionInfo, nullptr);
}

void UpdateManager::OnGetVersionInfo(engine::WebRequest& request) {
  if (!content::TransferUrlAllowed(request.finalUrl(), AllowLoopbackHttp())) {
    Logger::Error("[UpdateManager.OnGetVersionInfo] the answer came from a refused URL: " +
                  request.finalUrl());
    return;
  }
  const std::string text(request.text());
  try {
    auto data = std::make_shared<HotUpdateData>(HotUpdateData::FromJson(text));
    apkSha256.clear();
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object())
      for (const auto& [key, value] : json.items())
        if (value.is_string() && LowerCase(key) == "downloadsha256") apkSha256 = value.get<std::string>();
    AppData::SetHotUpdateData(data);
    if (LocalHotfix::isLocalHotfix) {
      std::string url = LocalHotfix::HotUpdateUrl();
      std::string escaped;
      for (char c : url) escaped += c == ' ' ? std::string("%20") : std::string(1, c);
      data->VDic = escaped;
    }
    VersionManager::SetDownloadURL(data->VDic);
  } catch (const std::exception& e) {
    CrashReport::Report("InitFaild", FormatText("OnFinishHotUpdateInfo='{0}', {1}", {text, e.what()}),
                        "UpdateManager.OnGetVersionInfo");
    Logger::Error(e.what());
  }
}

// --- The update phase.

engine::Routine UpdateManager::HotUpdateHandle(std::function<void()> finishFunc) {
  updateFinish = std::move(finishFunc);
  bool attempt_left = true;
  std::shared_ptr<bool> request_done;
  while (!AppData::HotUpdateData()) {
    const bool running = isRequestingVersion || (request_done && !*request_done);
    if (attempt_left || running) {
      if (!running) {
        attempt_left = false;
        request_done = StartOnHost(RequestVersionInfo(true), "UpdateManager.RequestVersionInfo");
      }
      co_await engine::NextFrame();
      continue;
    }
    PushNetError(updateFinish);
    co_return;
  }
  Caption(4);
  AppVersionState state;
  try {
    state = CheckGameVersion();
  } catch (const std::exception& e) {
    // A version text that cannot be compared: the record is unusable; ask again.
    Logger::Error(std::string("[UpdateManager] ") + e.what());
    CrashReport::Report("InitFaild", "Update:" + LocalDateTimeText() + e.what(),
                        "UpdateManager.HotUpdateHandle");
    AppData::SetHotUpdateData(nullptr);
    PushNetError(updateFinish);
    co_return;
  }
  AppVersionStateHandle(state);
}

AppVersionState UpdateManager::CheckGameVersion() {
  Caption(6);
  if (LocalHotfix::isLocalHotfix) return AppVersionState::MustHotUpdateData;
  auto data = AppData::HotUpdateData();
  auto channel = AppData::ChannelData();
  const std::string build = channel ? channel->Version : "";
  if (CommonUtils::CompareVersion(build, data->MinVersion) < 0) return AppVersionState::MustUpdateAPP;
  const int against = CommonUtils::CompareVersion(build, data->Version);
  if (against < 0) return AppVersionState::HaveNewerApp;
  if (against > 0) return AppVersionState::NotHotUpdate;
  return CheckDataVersion();
}

AppVersionState UpdateManager::CheckDataVersion() {
  if (LocalHotfix::isLocalHotfix) return AppVersionState::MustHotUpdateData;
  auto data = AppData::HotUpdateData();
  auto channel = AppData::ChannelData();
  if (data && channel && channel->Svn == data->SvnVersion && !ContentMissing()) return AppVersionState::NotHotUpdate;
  return AppVersionState::MustHotUpdateData;
}

// The recorded revision is installed, yet the package holds no content at all (its bundles were
// deleted, or the record outlived them): only an update brings the scripts back.
bool UpdateManager::ContentMissing() {
  const content::AssetPackage& package = content::AssetPackage::Get();
  return package.initialized() && !package.simulationMode() && package.manifest().bundles.empty();
}

void UpdateManager::AppVersionStateHandle(AppVersionState state) {
  Caption(7);
  switch (state) {
    case AppVersionState::MustUpdateAPP:
      AskDownloadNewApp(true, &TablaClient::QuitApplication);
      break;
    case AppVersionState::HaveNewerApp:
      AskDownloadNewApp(false, [] { Instance()->AppVersionStateHandle(CheckDataVersion()); });
      break;
    case AppVersionState::MustHotUpdateData:
      CoroutineManager::AddCoroutine(AskHotUpdate(true), "UpdateManager.AskHotUpdate");
      break;
    case AppVersionState::HaveNewerData:
      CoroutineManager::AddCoroutine(AskHotUpdate(false), "UpdateManager.AskHotUpdate");
      break;
    case AppVersionState::NotHotUpdate:
      Finish();
      break;
  }
}

void UpdateManager::OpenURLAndQuit(const std::string& url) {
  engine::Application::OpenURL(url);
  TablaClient::QuitApplication();
}

void UpdateManager::AskDownloadNewApp(bool must, std::function<void()> cancelEvent) {
  auto confirm = [must] {
    auto data = AppData::HotUpdateData();
    const std::string url = data ? data->DownLoadURL : "";
    switch (CurrentPlatform()) {
      case AppPlatform::IOS:
        OpenURLAndQuit(url);
        break;
      case AppPlatform::Android:
        if (!OnCarrier()) {
          Instance()->DownloadApk();
        } else {
          Push(
              "update", Localizable::DownLoadTips(), [] { Instance()->DownloadApk(); },
              must ? std::function<void()>(&TablaClient::QuitApplication) : [] { Instance()->DownloadApk(); },
              Localizable::UseFlow(), "");
        }
        break;
      case AppPlatform::Windows:
        Push(
            "PCUpdate", Localizable::PCConnectAdministrator(), nullptr, [url] { OpenURLAndQuit(url); }, "",
            "");
        break;
      case AppPlatform::Other:
        Logger::Warning("[UpdateManager] this platform has no application update");
        break;
    }
  };
  Push("UpdateApp", Localizable::NewVersionApp(), confirm, std::move(cancelEvent), Localizable::GoDownLoad(),
       must ? Localizable::ExitGame() : Localizable::Skip());
}

void UpdateManager::DownloadApk() {
  auto data = AppData::HotUpdateData();
  const std::string url = data ? data->DownLoadURL : "";
  if (url.size() >= 4 && url.compare(url.size() - 4, 4, ".apk") == 0) {
    DownloadApp(url);
  } else {
    OpenURLAndQuit(url);
  }
}

void UpdateManager::DownloadApp(const std::string& url) {
  TablaClient::UpdateProgress("", -1);
  CoroutineManager::AddCoroutine(AppSizeRoutine(url), "UpdateManager.DownloadApp");
}

engine::Routine UpdateManager::AppSizeRoutine(std::string url) {
  float size = -1;
  if (!content::TransferUrlAllowed(url, AllowLoopbackHttp())) {
    Push(
        "loadError", "refused URL (only https): " + url, [url] { Instance()->DownloadApp(url); },
        &TablaClient::QuitApplication, Localizable::Retry(), "");
    co_return;
  }
  auto head = engine::WebRequest::Head(url);
  head->Send();
  {
    auto wait = engine::WaitUntil([head] { return head->isDone(); });
    co_await wait;
  }
  if (head->result() != engine::WebRequest::Result::Success) {
    Push(
        "loadError", head->error(), [url] { Instance()->DownloadApp(url); }, &TablaClient::QuitApplication,
        Localizable::Retry(), "");
    co_return;
  }
  if (auto length = head->GetResponseHeader("Content-Length")) {
    try {
      size = static_cast<float>(std::stod(*length) / kMegabyte);
    } catch (const std::exception&) {
      size = -1;
    }
  }
  CoroutineManager::AddCoroutine(
      LoadManager::Instance()->ReLoadRes(url, {}, &OnFinishApk, nullptr, size, size, false),
      "LoadManager.ReLoadRes");
}

void UpdateManager::OnFinishApk(engine::WebRequest& request, const LoadManager::Args&) {
  const std::string url = request.requestedUrl();
  const std::string name = url.substr(url.find_last_of('/') + 1);
  const std::string path = FormatText("{0}/apk/{1}", {engine::Application::persistentDataPath(), name});
  if (!apkSha256.empty() && content::Sha256Hex(request.bytes()) != apkSha256) {
    Logger::Error("[UpdateManager.OnFinishApk] the package's digest differs from DownLoadSHA256: " + url);
    engine::files::RemoveFile(path);
    Push(
        "loadError", Localizable::UpgradeError(), [url] { Instance()->DownloadApp(url); },
        &TablaClient::QuitApplication, Localizable::Retry(), "");
    return;
  }
  try {
    engine::files::WriteAtomic(path, request.bytes());
    TovenkitLink::Get().InstallApk(path);
  } catch (const std::exception& e) {
    Logger::Error(std::string("[UpdateManager.OnFinishApk] ") + e.what());
  }
}

// --- The content check.

engine::Routine UpdateManager::AskHotUpdate(bool must) {
  Caption(8);
  mustUpdate = must;
  co_await VersionManager::CheckUpdateVersionWithProgress(
      [](int s) { Instance()->UpdateManifestCallback(s); });
  co_await VersionManager::CheckUpdateGroupConfig([](int s) { Instance()->UpdateGroupInfoCallback(s); });
  if (updateManifetStatus == 2 && updateGroupInfoStatus == 2) {
    VersionManager::InitDownloadStatusAndCallBack();
    co_await CheckResInfo();
  } else {
    Finish();
  }
}

engine::Routine UpdateManager::CheckResInfo() {
  Caption(10);
  co_await VersionManager::GetPreloadResDownloadSize();
  try {
    const auto& size = VersionManager::Instance()->preloadResDownloadSize;
    if (!size) throw std::runtime_error("no size answer for the preload content");
    downloadTotalSize = static_cast<float>(static_cast<double>(size->downloadSize) / kMegabyte);
    Logger::Warning(FormatText("更新大小 Res+Lua:{0}", {FloatText(downloadTotalSize)}));
    CheckDownload();
  } catch (const std::exception& e) {
    TablaClient::AbortErrorHandler(std::string(Localizable::InitFaild) + "9");
    CrashReport::Report("InitFaild", "Update:" + LocalDateTimeText() + e.what(),
                        "UpdateManager.CheckResInfo");
    Logger::Error(e.what());
  }
}

void UpdateManager::CheckDownload() {
  Caption(11);
  if (downloadTotalSize > 0) {
    if (OnLan() || downloadTotalSize < 5.0f) {
      CoroutineManager::AddCoroutine(HotUpdateDownLoad(), "UpdateManager.HotUpdateDownLoad");
    } else {
      Push(
          "update", Localizable::GetHotUpgradeTips(TwoDecimals(downloadTotalSize)),
          [] {
            CoroutineManager::AddCoroutine(Instance()->HotUpdateDownLoad(),
                                           "UpdateManager.HotUpdateDownLoad");
          },
          mustUpdate ? std::function<void()>(&TablaClient::QuitApplication) : [] { Instance()->Finish(); },
          Localizable::Update(), mustUpdate ? Localizable::ExitGame() : Localizable::Skip());
    }
    return;
  }
  UpdateRecord();
  Finish();
}

engine::Routine UpdateManager::HotUpdateDownLoad() {
  TablaClient::UpdateProgress(Localizable::GetUpdateCheckStr(1), -1);
  co_await DownLoadRes(false);
}

engine::Routine UpdateManager::DownLoadRes(bool isRetry) {
  auto size = VersionManager::Instance()->preloadResDownloadSize;
  if (size)
    for (const auto& file : size->changedFiles)
      Logger::Infor(FormatText("更新资源: {0} 大小：{1}kb",
                               {file.bundle, TwoDecimals(static_cast<double>(file.size) / 1024.0)}));
  const float total = downloadTotalSize <= minShowProgressSize ? -1.0f : downloadTotalSize;
  co_await LoadManager::Instance()->PackageReLoadRes(VersionManager::GetDownloadURL(), size, {}, nullptr,
                                                     nullptr, total, isRetry, nullptr);
  VersionManager::InitDownloadStatusAndCallBack();
  UpdateRecord();
  Finish();
}

void UpdateManager::UpdateRecord() {
  auto data = AppData::HotUpdateData();
  if (!data) return;
  PersistentDataMgr::SetInt(TablaConst::SvnVersionKey, data->SvnVersion);
  if (auto channel = AppData::ChannelData())
    channel->Svn = PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, 0);
}

void UpdateManager::SkipHotUpdate() {
  Caption(5);
  PersistentDataMgr::DeleteKey(TablaConst::HotUpdateURLProtocolKey);
  PersistentDataMgr::DeleteKey(TablaConst::HotUpdateURLHostKey);
  PersistentDataMgr::DeleteKey(TablaConst::HotUpdateURLPathKey);
  PersistentDataMgr::DeleteKey(TablaConst::HotUpdateURLValidCount);
  Finish();
}

}  // namespace tabla
