/*
 * Keeps downloaded content current, group by group, on top of one AssetPackage. Start-up
 * initializes the package, reads the group configuration into groupMap and derives group statuses
 * from the bundles present. Download only queues a name; the per-frame Update moves it to
 * ProgressingGroup and starts DownloadAsync, which asks for the missing size and hands over to
 * Downloading, whose final status lets Update free the slot. The queues and the check flag are
 * statics, while statuses and running file sets live on the instance. groupMap must be filled
 * before statuses are refreshed, because groups outside it are skipped.
 */
#include "content/version_manager.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/asset_manager.h"
#include "content/call_safely.h"
#include "content/routine_tracking.h"
#include "content/update/update_manager.h"
#include "core/app/tabla_client.h"
#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/links/platform_links.h"
#include "core/text/localizable.h"
#include "core/util/common_utils.h"
#include "engine/base/files.h"
#include "engine/device/reachability.h"

namespace tabla {
namespace {

using content::AssetPackage;
using content::OpStatus;

AssetPackage& Package() {
  return AssetPackage::Get();
}

// The lambda holds its own shared_ptr, so the operation lives as long as the wait does. Done means
// ended, not succeeded: callers still have to look at status().
engine::WaitUntil Done(const std::shared_ptr<content::Operation>& op) {
  return engine::WaitUntil([op] { return op->isDone(); });
}

// Counts 1048576 bytes to the megabyte and keeps two decimals: 1572864 becomes "1.50". The unit is
// left to the caller.
std::string MegabytesText(double bytes) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", bytes / 1048576.0);
  return buffer;
}

}  // namespace

// --- Start-up and server.

void VersionManager::ResetStatics() {
  // Only statics are reset; instance fields such as downloadGroup, downloadTasks and startGroup
  // keep their contents.
  groupMap.clear();
  PreparedGroup.clear();
  ProgressingGroup.clear();
  maxDownloadGroup = 1;
  groupRetryTimes.clear();
  isChecking = false;
  InitCallBack.Clear();
  appName.clear();
  _status = 3;
  recheck_ = {};
}

void VersionManager::StartOnComponent(engine::Routine routine, const char* label,
                                      std::shared_ptr<bool> done) {
  // A caller that passes no flag gets a plain coroutine; with one, the wrapper sets it at the end,
  // which is what ContentRoutine::isDone reads.
  if (done) routine = Tracked(std::move(routine), done);
  Instance()->StartCoroutine(std::move(routine), label);
}

// Sets appName before the package starts and the path of the status file after it. Without channel
// data the name stays empty, which other code tests for.
engine::Routine VersionManager::Init() {
  std::string name;
  if (auto channel = AppData::ChannelData()) name = channel->AppName;
  std::erase(name, ' ');
  // Together with the erase above this turns "My Game" into "mygame". The unsigned char parameter
  // matters: tolower is undefined for negative char values, which bytes above 127 can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  appName = name;
  co_await InitVEngine();
  Instance()->downloadStatusFile = GetDownloadDataPath() + "/DownloadStatus.txt";
}

engine::Routine VersionManager::InitVEngine() {
  // The broken-bundle handler is set before Initialize, so no report can come ahead of it. It
  // refreshes every configured group that holds the bundle, so a group at 100 loses that status
  // once the bundle no longer counts as downloaded.
  AssetPackage& package = Package();
  package.onBundleBroken = [](const std::string& bundle) { RefreshDownloadStatus(GroupsOfBundle(bundle)); };
  auto op = package.Initialize();
  {
    auto wait = Done(op);
    co_await wait;
  }
  // Has to come before the statuses: InitDownloadStatus walks groupMap, which this call fills.
  ReloadGroupInfo();
  InitDownloadStatusAndCallBack();
}

void VersionManager::SetDownloadURL(const std::string& url) {
  Package().SetDownloadURL(url);
}

std::string VersionManager::GetDownloadURL() {
  return Package().GetDownloadURL();
}

std::string VersionManager::GetDownloadDataPath() {
  return Package().downloadFolder().string();
}

void VersionManager::SetOfflineMode(bool offline) {
  Package().SetOfflineMode(offline);
}

// Runs one check at a time: asks for the newest version, then downloads whatever that answer says
// is missing. The callback gets an OpStatus as int, from the check if it failed or nothing was
// missing, otherwise from the download.
engine::Routine VersionManager::CheckUpdateVersion(StatusCallback callback, bool withProgress) {
  {
    auto wait = engine::WaitUntil([] { return !isChecking; });
    co_await wait;
  }
  isChecking = true;
  // Covers the ways out that skip the explicit resets, such as the coroutine being destroyed while
  // it is suspended. A flag left true would keep every later check, and GetRealDownloadProgress,
  // waiting forever.
  struct Clear {
    ~Clear() { isChecking = false; }
  } clear;
  auto check = Package().UpdateVersion();
  {
    auto wait = Done(check);
    co_await wait;
  }
  if (check->status() == OpStatus::Failed) {
    Logger::Warning("Failed to update version information, please check the network status and try again.");
    Logger::Error("[VersionManager] " + check->error());
    // Cleared before the callback rather than after it, so code run from there already sees the
    // check as over.
    isChecking = false;
    CallSafely(callback, "VersionManager update check callback", static_cast<int>(OpStatus::Failed));
    co_return;
  }
  if (check->downloadSize > 0) {
    auto set = check->CreateDownload();
    // The threshold is in megabytes and the set's size in bytes; a threshold of 10 would show
    // progress only above 10485760 bytes.
    if (withProgress && set->totalSize() > UpdateManager::minShowProgressSize * 1048576.0) {
      // The set owns onProgress, so a handler holding a shared_ptr to the set would form a cycle
      // and the set would never be freed.
      std::weak_ptr<content::FileSet> weak = set;
      set->onProgress.Add(engine::Delegate<void(float)>::BindCallable([weak](float fraction) {
        auto s = weak.lock();
        if (!s) return;
        // With a fraction of 0.5 and a total of 10485760 bytes the text reads "5.00MB/10.00MB".
        const double total = static_cast<double>(s->totalSize());
        TablaClient::UpdateProgress(
            Localizable::GetGameStateStr(GameStateType::AppStartup), fraction, true,
            MegabytesText(fraction * total) + "MB/" + MegabytesText(total) + "MB",
            CommonUtils::TransformNetSpeedStr(static_cast<float>(Package().TotalBandwidth() / 1048576.0), 1));
      }));
    }
    set->Begin();
    {
      auto wait = Done(set);
      co_await wait;
    }
    // A failed download is logged but not retried here; the callback below passes the failure on.
    if (set->status() == OpStatus::Failed) Logger::Error("[VersionManager] " + set->error());
    isChecking = false;
    CallSafely(callback, "VersionManager update check callback", static_cast<int>(set->status()));
  } else {
    isChecking = false;
    CallSafely(callback, "VersionManager update check callback", static_cast<int>(check->status()));
  }
}

ContentRoutine VersionManager::UpdateVersionAsync(StatusCallback callback) {
  ContentRoutine handle;
  StartOnComponent(CheckUpdateVersion(std::move(callback)), "VersionManager.UpdateVersionAsync",
                   handle.flag());
  return handle;
}

engine::Routine VersionManager::CheckUpdateVersionWithProgress(StatusCallback callback) {
  return CheckUpdateVersion(std::move(callback), true);
}

// Fetches just the group configuration asset and applies it. A caller that wants fresh statuses
// has to refresh them itself, since this only reloads groupMap.
engine::Routine VersionManager::CheckUpdateGroupConfig(StatusCallback callback) {
  auto size = Package().SizeByAssets({GroupConfigPath});
  {
    auto wait = Done(size);
    co_await wait;
  }
  // With no bytes to fetch the loaded configuration stays in use and the callback gets the status
  // of the size query.
  if (size->downloadSize <= 0) {
    CallSafely(callback, "VersionManager group configuration callback", static_cast<int>(size->status()));
    co_return;
  }
  auto set = size->CreateDownload();
  set->Begin();
  {
    auto wait = Done(set);
    co_await wait;
  }
  if (set->status() == OpStatus::Failed) {
    Logger::Warning("Failed to update GroupInfoConfig, please check the network status and try again.");
    Logger::Error("[VersionManager] " + set->error());
  } else {
    // Reloaded only after a successful download; on failure the groups read earlier stay in force.
    ReloadGroupInfo();
  }
  CallSafely(callback, "VersionManager group configuration callback", static_cast<int>(set->status()));
}

// Replaces groupInfo and groupMap together. Each failure returns before either is touched, so a
// missing or unreadable asset leaves the previous configuration working.
void VersionManager::ReloadGroupInfo() {
  AssetPackage& package = Package();
  if (!package.Contains(GroupConfigPath)) {
    Logger::Error("GroupInfoConfig.asset not found");
    return;
  }
  auto asset = package.Load(GroupConfigPath);
  if (!asset) {
    Logger::Error("GroupInfoConfig.asset load failed");
    return;
  }
  auto* info = dynamic_cast<GroupInfo*>(asset->object());
  if (!info) {
    Logger::Error("GroupInfoConfig.asset is not a correct text format");
    asset->Release();
    return;
  }
  // The clone outlives the asset, which is released at the end; info must not be used after that.
  Instance()->groupInfo = info->Clone();
  groupMap.clear();
  for (const auto& group : info->allGroup) {
    // groupMap is a vector, which keeps the configuration's order but does not reject duplicates
    // itself, hence this search.
    const bool known = std::any_of(groupMap.begin(), groupMap.end(),
                                   [&](const auto& entry) { return entry.first == group.GroupName; });
    if (known) {
      Logger::Error("GroupInfoConfig.asset repeats the group " + group.GroupName + "; the first one is kept");
      continue;
    }
    groupMap.emplace_back(group.GroupName, group);
    // emplace leaves an existing count alone, so a reload does not reset the retries recorded for
    // a group.
    groupRetryTimes.emplace(group.GroupName, 0);
  }
  asset->Release();
}

// Brings statuses in line with the bundles present, and changes only the two ends: a complete
// group gets 100, an incomplete one loses a 100. Values below that stay, so a running download at
// 0.4 or a failure at -1 survives a refresh.
void VersionManager::RefreshDownloadStatus(const std::vector<std::string>& groups) {
  for (const auto& group : groups) {
    if (!HasGroup(group)) continue;
    // A group the content's manifest does not name is not known to be complete; one it names without
    // bundles is.
    const auto bundles = Package().GroupBundles({group});
    // all_of is true for an empty list, so the bundle test alone would pass a group that the
    // manifest does not know.
    const bool complete = (Package().HasGroup(group) || Package().simulationMode()) &&
                          std::all_of(bundles.begin(), bundles.end(),
                                      [](const std::string& b) { return Package().IsBundleDownloaded(b); });
    if (complete) {
      SetStatus(group, 100);
    } else if (auto status = StatusOf(group); status && *status >= 100) {
      Instance()->downloadGroup.erase(group);
    }
  }
}

void VersionManager::InitDownloadStatus() {
  std::vector<std::string> groups;
  for (const auto& [name, config] : groupMap) groups.push_back(name);
  RefreshDownloadStatus(groups);
}

// Statuses come first, so scripts that react to the event read the new values.
void VersionManager::InitDownloadStatusAndCallBack() {
  InitDownloadStatus();
  DownloadInitFinishCallBackToLua();
}

void VersionManager::DownloadInitFinishCallBackToLua() {
  NativeUtilsLink::Get().CallBackToLua({{"Method", std::string("DownloadInitFinish")}});
}

void VersionManager::CheckHotUpdateStateInRunTime(bool considerSvnCtrl) {
  (void)considerSvnCtrl;
  if (AppConst::DebugMode) return;
  VersionManager* self = Instance();
  // Only the latest recheck counts; one still running is stopped before its successor starts.
  if (recheck_) self->StopCoroutine(recheck_);
  recheck_ = self->StartCoroutine(RecheckRoutine(), "VersionManager.CheckHotUpdateStateInRunTime");
}

// Asks the server for version information and goes on only if the data must be updated. A
// successful update then refreshes the statuses and queues the automatic groups.
engine::Routine VersionManager::RecheckRoutine() {
  // The flag is shared with the routine on the host, and the wait's lambda copies the pointer, so
  // either side may end first.
  auto done = StartOnHost(UpdateManager::RequestVersionInfo(true), "UpdateManager.RequestVersionInfo");
  {
    auto wait = engine::WaitUntil([done] { return *done; });
    co_await wait;
  }
  if (!AppData::HotUpdateData() || UpdateManager::CheckDataVersion() != AppVersionState::MustHotUpdateData)
    co_return;
  // CheckUpdateVersion calls its callback before it returns, so _status holds the result of this
  // very check when the next line reads it.
  co_await CheckUpdateVersion(&UpdateManifestCallback);
  if (_status == static_cast<int>(OpStatus::Succeed)) {
    // Must precede HandleAutoDownload, which skips groups at 100: a group made incomplete by the
    // new version has to lose its old 100 first.
    InitDownloadStatusAndCallBack();
    HandleAutoDownload();
  }
}

// --- Groups.

std::optional<float> VersionManager::StatusOf(const std::string& group) {
  // Uses find because operator[] would insert a 0 for an unknown group, and 0 means queued.
  auto& statuses = Instance()->downloadGroup;
  auto it = statuses.find(group);
  if (it == statuses.end()) return std::nullopt;
  return it->second;
}

void VersionManager::SetStatus(const std::string& group, float status) {
  Instance()->downloadGroup[group] = status;
}

// Scans the bundle list of every configured group, since one bundle may belong to several. An
// unknown bundle gives an empty list.
std::vector<std::string> VersionManager::GroupsOfBundle(const std::string& bundle) {
  std::vector<std::string> groups;
  for (const auto& [name, config] : groupMap) {
    const auto bundles = Package().GroupBundles({name});
    if (std::find(bundles.begin(), bundles.end(), bundle) != bundles.end()) groups.push_back(name);
  }
  return groups;
}

bool VersionManager::HasGroup(const std::string& group) {
  return std::any_of(groupMap.begin(), groupMap.end(),
                     [&](const auto& entry) { return entry.first == group; });
}

bool VersionManager::IsAutoDownloadGroup(const std::string& group) {
  for (const auto& [name, config] : groupMap)
    if (name == group) return config.IsAutoDownload;
  Logger::Error(FormatText("read GroupInfoConfig.asset error. not found group = {0}", {group}));
  return false;
}

bool VersionManager::IsPackageInnerGroup(const std::string& group) {
  // Before a configuration has loaded groupInfo is null and the answer is false.
  const auto& info = Instance()->groupInfo;
  return info &&
         std::find(info->preloadGroup.begin(), info->preloadGroup.end(), group) != info->preloadGroup.end();
}

// Puts a group at the end of the queue; Update does the rest. Unknown groups, groups without
// assets and those already waiting are ignored. A complete group is not turned away: it drops to 0
// until DownloadAsync finds nothing missing and sets 100 again.
void VersionManager::Download(const std::string& group) {
  if (!HasGroup(group)) return;
  if (Package().GroupAssets({group}).empty()) return;
  if (std::find(PreparedGroup.begin(), PreparedGroup.end(), group) != PreparedGroup.end()) return;
  if (Instance()->downloadTasks.contains(group)) return;  // its download runs
  PreparedGroup.push_back(group);
  SetStatus(group, 0);
}

void VersionManager::HandleAutoDownload() {
  // Groups are queued in configuration order, which is therefore the order in which Update starts
  // them.
  for (const auto& [name, config] : groupMap)
    if (config.IsAutoDownload && !IsDownloaded(name)) Download(name);
}

// Takes a group with a registered file set out of the queue lists, which frees its slot. The set
// and its downloadTasks entry are not touched here.
void VersionManager::StopDownload(const std::string& group) {
  VersionManager* self = Instance();
  if (!self->downloadTasks.contains(group)) return;
  std::erase(PreparedGroup, group);
  std::erase(ProgressingGroup, group);
  std::erase(self->startGroup, group);
}

void VersionManager::PauseDownload(const std::string& group) {
  auto& tasks = Instance()->downloadTasks;
  if (auto it = tasks.find(group); it != tasks.end()) it->second->Pause();
}

void VersionManager::ResumeDownload(const std::string& group) {
  auto& tasks = Instance()->downloadTasks;
  if (auto it = tasks.find(group); it != tasks.end()) it->second->Resume();
}

void VersionManager::Update() {
  Package().Pump();
  // At most one group moves up per frame. With A and B waiting and a limit of 1, A moves now and B
  // stays until A's slot is free.
  if (!PreparedGroup.empty() && static_cast<int>(ProgressingGroup.size()) < maxDownloadGroup) {
    ProgressingGroup.push_back(PreparedGroup.front());
    PreparedGroup.erase(PreparedGroup.begin());
  }
  // The loop works on a copy because it erases from ProgressingGroup as it goes.
  const std::vector<std::string> progressing = ProgressingGroup;
  for (const auto& group : progressing) {
    if (!HasGroup(group)) continue;
    if (std::find(startGroup.begin(), startGroup.end(), group) == startGroup.end()) {
      // The name joins startGroup only after the start: DownloadAsync gives up at once when it
      // finds its group listed there.
      StartCoroutine(DownloadAsync(group, true), "VersionManager.DownloadAsync");
      startGroup.push_back(group);
    } else if (GetDownloadProgress(group) >= 100) {
      // Only the final 100 gets here. A transfer's fraction ends at 1, so a finished transfer
      // keeps its slot until its routine has set the status. A failed group leaves through
      // StopDownload instead.
      std::erase(ProgressingGroup, group);
      std::erase(startGroup, group);
    }
  }
  AssetManager::Instance()->Update();
}

// Takes the name by value because the coroutine outlives the caller's string. With download false
// it starts no transfer and can only raise the status to 100.
engine::Routine VersionManager::DownloadAsync(std::string group, bool download) {
  VersionManager* self = Instance();
  if (std::find(self->startGroup.begin(), self->startGroup.end(), group) != self->startGroup.end()) co_return;
  // From here IsDownloading is true, even while the size is still being worked out.
  if (download) SetStatus(group, 0);
  auto size = Package().SizeByGroups({group});
  {
    auto wait = Done(size);
    co_await wait;
  }
  if (size->downloadSize <= 0) {
    SetStatus(group, 100);
  } else if (download) {
    Instance()->StartCoroutine(Downloading(size, group), "VersionManager.Downloading");
  }
}

// Runs one group's transfer to its end: publishes the file set, restarts it after failures, then
// records the result and tells the scripts about a success.
engine::Routine VersionManager::Downloading(std::shared_ptr<content::SizeAnswer> size, std::string group) {
  VersionManager* self = Instance();
  int retries = 0;
  auto set = size->CreateDownload();
  // The entry lets PauseDownload and ResumeDownload reach the set, keeps Download from queueing
  // the group again, and serves below as proof that this routine is still the current one.
  self->downloadTasks[group] = set;
  set->onProgress.Add(engine::Delegate<void(float)>::BindCallable(
      [group](float fraction) { SetStatus(group, std::min(fraction, 1.0f)); }));
  set->Begin();
  while (set->status() != OpStatus::Succeed) {
    auto task = self->downloadTasks.find(group);
    // ClearDownloadData empties the map. The routine then leaves without writing a status, which
    // would otherwise overwrite the freshly derived one.
    if (task == self->downloadTasks.end() || task->second != set) co_return;  // cleared meanwhile
    if (set->status() == OpStatus::Failed) {
      // With maxRetryTimes at 3, the first three failures each restart the set and the fourth ends
      // the loop, so a group gets four attempts.
      if (retries >= self->maxRetryTimes) break;
      ++retries;
      groupRetryTimes[group] = retries;
      set->RetryFailed();
      // Looks at the status again at once, without waiting for the next frame.
      continue;
    }
    co_await engine::NextFrame();
  }
  if (set->status() == OpStatus::Succeed) {
    // Set before the event goes out, so a script that asks IsDownloaded in response gets true.
    SetStatus(group, 100);
    Logger::Warning(FormatText("Group DOWNLOAD completed. {0}", {group}));
    NativeUtilsLink::Get().CallBackToLua({{"Method", std::string("DonwloadFinish")}, {"group", group}});
  } else {
    SetStatus(group, -1);
    // Must run before the erase below, since StopDownload does nothing for a group without a task.
    // Without it a failed group would hold its slot, as Update frees one only at 100.
    StopDownload(group);
    Logger::Warning(FormatText("Group Download Error. group={0}", {group}));
  }
  // Once the entry is gone, Download accepts the group again.
  self->downloadTasks.erase(group);
}

// Gives -1 for a failed group and for one without a status alike; StatusOf tells them apart.
float VersionManager::GetDownloadProgress(const std::string& group) {
  return StatusOf(group).value_or(-1.0f);
}

bool VersionManager::IsDownloaded(const std::string& group) {
  if (Package().simulationMode()) return true;
  return StatusOf(group).value_or(-1.0f) >= 100;
}

// True from queueing onward, as 0 counts; a full fraction of 1 counts too, until 100 is set.
bool VersionManager::IsDownloading(const std::string& group) {
  auto status = StatusOf(group);
  return status && *status >= 0 && *status < 100;
}

// Answers two questions with one size query: the missing bytes, or with real set the share already
// present, from 0 to 1.
engine::Routine VersionManager::SizeRoutine(std::string group, DownloadHandler handler, bool real) {
  if (real) {
    // The share is not computed in the middle of a version check, which may be changing what
    // counts as missing.
    auto wait = engine::WaitUntil([] { return !isChecking; });
    co_await wait;
  }
  auto size = Package().SizeByGroups({group});
  {
    auto wait = Done(size);
    co_await wait;
  }
  // A float holds whole numbers exactly only up to 16777216, so larger byte counts arrive rounded.
  float answer = static_cast<float>(size->downloadSize);
  if (real) {
    // Both tests are needed: a group without a status also reads as -1, but should get its
    // computed share, not the failure value.
    if (GetDownloadProgress(group) == -1 && StatusOf(group)) {
      answer = -1;
    } else {
      // With 50 of 200 bytes missing the answer is 0.75. A total of 0 counts as complete, which
      // also avoids dividing by zero.
      answer = size->totalSize <= 0 ? 1.0f
                                    : static_cast<float>(1.0 - static_cast<double>(size->downloadSize) /
                                                                   static_cast<double>(size->totalSize));
    }
  }
  handler.InvokeLogged("VersionManager.DownloadHandler", answer);
}

void VersionManager::GetDownloadSize(const std::string& group, DownloadHandler handler) {
  if (!HasGroup(group)) {
    Logger::Error(FormatText("read GroupInfoConfig.asset error. not found group = {0}", {group}));
    // For an unknown group the handler is never called, so a caller must not wait for it.
    return;
  }
  StartOnComponent(SizeRoutine(group, std::move(handler), false), "VersionManager.GetDownloadSize");
}

void VersionManager::GetRealDownloadProgress(const std::string& group, DownloadHandler handler) {
  if (!HasGroup(group)) {
    Logger::Error(FormatText("read GroupInfoConfig.asset error. not found group = {0}", {group}));
    return;
  }
  StartOnComponent(SizeRoutine(group, std::move(handler), true), "VersionManager.GetRealDownloadProgress");
}

engine::Routine VersionManager::GetPreloadResDownloadSize() {
  VersionManager* self = Instance();
  if (!self->groupInfo) {
    Logger::Error("groupInfo is null,check GroupInfoConfig.asset!");
    co_return;
  }
  std::vector<std::string> assets;
  // A complete package leaves the list empty, so the query below is made for no assets at all.
  if (!self->groupInfo->isCompletePkg) {
    assets = Package().GroupAssets(self->groupInfo->preloadGroup);
    // An asset named both by a group and on its own is added once.
    for (const auto& a : self->groupInfo->preloadAsset)
      if (std::find(assets.begin(), assets.end(), a) == assets.end()) assets.push_back(a);
  }
  // Stored before the wait, so PreloadResDownloadSize can already report the status of a query in
  // progress.
  self->preloadResDownloadSize = Package().SizeByAssets(assets);
  {
    auto wait = Done(self->preloadResDownloadSize);
    co_await wait;
  }
}

ContentRoutine VersionManager::StartPreloadResDownloadSize() {
  ContentRoutine handle;
  StartOnComponent(GetPreloadResDownloadSize(), "VersionManager.GetPreloadResDownloadSize", handle.flag());
  return handle;
}

// Before the first query all three values are 0.
PreloadSize VersionManager::PreloadResDownloadSize() {
  PreloadSize out;
  if (const auto& size = Instance()->preloadResDownloadSize) {
    out.status = static_cast<int>(size->status());
    out.downloadSize = static_cast<double>(size->downloadSize);
    out.totalSize = static_cast<double>(size->totalSize);
  }
  return out;
}

engine::Routine VersionManager::ClearGroupsRoutine(std::vector<std::string> groups) {
  // Collected before the files go: if A and B share a bundle, clearing A can make B incomplete, so
  // both are refreshed afterwards.
  std::vector<std::string> touched = groups;
  for (const auto& bundle : Package().GroupBundles(groups))
    for (const auto& other : GroupsOfBundle(bundle))
      if (std::find(touched.begin(), touched.end(), other) == touched.end()) touched.push_back(other);
  auto op = Package().ClearGroupFiles(groups);
  {
    auto wait = Done(op);
    co_await wait;
  }
  RefreshDownloadStatus(touched);
  DownloadInitFinishCallBackToLua();
}

void VersionManager::ClearResByGroupNames(const std::vector<std::string>& groups) {
  StartOnComponent(ClearGroupsRoutine(groups), "VersionManager.ClearResByGroupNames");
}

void VersionManager::ClearDownloadData() {
  AssetPackage& package = Package();
  if (package.initialized()) {
    VersionManager* self = Instance();
    // Dropping the tasks makes each Downloading routine that is still looping end at its next
    // check.
    self->downloadTasks.clear();
    self->startGroup.clear();
    PreparedGroup.clear();
    ProgressingGroup.clear();
    package.ClearAll();
    // A refresh alone would keep statuses such as 0.4 or -1, which describe transfers that no
    // longer exist.
    self->downloadGroup.clear();
    InitDownloadStatus();
    return;
  }
  // Before initialization there are no package records to keep in step, so the folder is simply
  // emptied and made again.
  engine::files::RemoveAll(package.downloadFolder());
  engine::files::CreateDirectories(package.downloadFolder());
}

bool VersionManager::Contains(const std::string& assetPath) {
  return Package().Contains(assetPath);
}

// An unset path and an unreadable file both give an empty string, so scripts cannot tell them from
// an empty file.
std::string VersionManager::GetDownloadData() {
  const std::string file = Instance()->downloadStatusFile;
  if (file.empty()) return "";
  return engine::files::TryReadBytes(file).value_or("");
}

void VersionManager::SaveDownloadData(const std::string& text) {
  if (Package().simulationMode()) return;
  std::string file = Instance()->downloadStatusFile;
  // Init sets the path only after the package has started; an earlier save works it out here.
  if (file.empty()) file = GetDownloadDataPath() + "/DownloadStatus.txt";
  engine::files::WriteAtomic(file, text);
}

// --- Player commands.

void VersionManager::Network(const std::string& value) {
  auto reachability = engine::Reachability::Parse(value);
  // A word that does not parse is logged and leaves the current setting as it was.
  if (!reachability) {
    Logger::Error("network: expected none, carrier or lan, not '" + value + "'");
    return;
  }
  engine::Reachability::Set(*reachability);
  Logger::Warning("network " + std::string(engine::Reachability::Name(*reachability)));
}

std::string VersionManager::DumpJson() const {
  // ordered_json keeps insertion order, so the keys always come out as revision, statuses, files;
  // the groups are sorted because downloadGroup is a map.
  nlohmann::ordered_json statuses = nlohmann::ordered_json::object();
  for (const auto& [group, status] : downloadGroup) statuses[group] = status;
  nlohmann::ordered_json files = nlohmann::ordered_json::array();
  const auto folder = Package().downloadFolder() / "files";
  if (engine::files::IsDirectory(folder))
    for (const auto& f : engine::files::ListFiles(folder)) files.push_back(f.name);
  return nlohmann::ordered_json{
      {"revision", Package().manifest().revision}, {"statuses", statuses}, {"files", files}}
      .dump();
}

void VersionManager::ContentDump(const std::string&) {
  std::printf("%s\n", DumpJson().c_str());
  // Standard output may be fully buffered when it is a pipe; the flush hands the line to a waiting
  // reader at once.
  std::fflush(stdout);
}

}  // namespace tabla
