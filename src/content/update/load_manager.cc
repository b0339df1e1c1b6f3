/*
 * Downloads content in coroutines that advance once a frame, show progress and offer a retry when
 * a transfer fails. ReLoadRes fetches one URL and hands the finished request to its callback;
 * PackageReLoadRes runs a file set and carries its state across restarts in a shared TransferJob.
 * Both write curdownloadedTotalSize and curNetSpeed and show them through UpdateDownloadProgress.
 * In both, a totalSize of -1 turns the progress display off.
 */
#include "content/update/load_manager.h"

#include <algorithm>
#include <cstdio>

#include "content/package/asset_package.h"
#include "content/package/transfer_worker.h"
#include "content/routine_tracking.h"
#include "core/app/tabla_client.h"
#include "core/base/coroutine_manager.h"
#include "core/base/crash_report.h"
#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/links/ui_links.h"
#include "core/text/localizable.h"
#include "core/util/common_utils.h"
#include "engine/base/log.h"
#include "engine/scene/time.h"
#include "engine/device/reachability.h"
#include "engine/storage/settings.h"

namespace tabla {
namespace {

constexpr double kMegabyte = 1048576.0;

std::string TwoDecimals(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

bool Offline() {
  return engine::Reachability::Current() == engine::NetworkReachability::NotReachable;
}

// A failed transfer: the caller's error action, or else "loadError", whose Retry restarts it.
void OnFailure(const std::function<void()>& errorEvent, std::function<void()> retry) {
  // A caller's error action replaces the tip altogether, and `retry` is then dropped.
  if (errorEvent) {
    errorEvent();
    return;
  }
  TipsManagerLink::Get().Push("loadError", Localizable::UpgradeError(), std::move(retry),
                              &TablaClient::QuitApplication, Localizable::Retry(), "");
}

}  // namespace

std::string LoadManager::TransformNetSpeedStr(float distance, float time) {
  return CommonUtils::TransformNetSpeedStr(distance, time);
}

void LoadManager::UpdateDownloadProgress(float totalProgress, float totalSize, const std::string& netSpeed) {
  // Sizes are in megabytes and progress is a fraction: 0.5 of 12 shows "6.00MB/12.00MB".
  const std::string size =
      TwoDecimals(static_cast<double>(totalSize) * totalProgress) + "MB/" + TwoDecimals(totalSize) + "MB";
  TablaClient::UpdateProgress(Localizable::GetGameStateStr(GameStateType::AppUpdate), totalProgress, true,
                              size, netSpeed);
}

engine::Routine LoadManager::ReLoadRes(std::string url, Args args, FileFinish finishEvent,
                                       std::function<void()> errorEvent, float curSize, float totalSize,
                                       bool isRetry) {
  engine::Log::Info("ReloadRes = " + url);
  // Captures by copy, because the tip's button calls it after this routine and its parameters are
  // gone. Each restart is a new routine on the CoroutineManager.
  auto restart = [=](bool retry) {
    CoroutineManager::AddCoroutine(
        Instance()->ReLoadRes(url, args, finishEvent, errorEvent, curSize, totalSize, retry),
        "LoadManager.ReLoadRes");
  };
  if (Offline()) {
    TipsManagerLink::Get().Push(
        "DownLoadRes", Localizable::NetWorkError(), [restart] { restart(false); },
        &TablaClient::QuitApplication, Localizable::Retry(), "");
    co_return;
  }
  float& contribution = contributions_[url];
  // `contribution` is what this URL has added to the shared total so far. A retry takes it back so
  // the file is not counted twice: with a total of 10 and a contribution of 4, it starts again
  // from 6.
  if (isRetry) curdownloadedTotalSize = std::max(0.0f, curdownloadedTotalSize - contribution);
  contribution = 0;

  auto request = engine::WebRequest::Get(url);
  const bool allowed = content::TransferUrlAllowed(
      url, engine::Settings::Global().GetBool("content.allowLoopbackHttp", false));
  // A refused URL is never sent; the loop then makes a single pass, and the refusal is reported
  // below like any failed transfer.
  if (allowed) request->Send();
  float totalProgress = 0;
  for (;;) {
    if (totalSize != -1) {
      const float fraction = allowed ? request->downloadProgress() : 0;
      // Only the growth since the last frame is added, so several files can feed one total. With
      // curSize 8, fraction 0.5 and a contribution of 3, the total rises by 1.
      const float increment = curSize * fraction - contribution;
      contribution = curSize * fraction;
      curdownloadedTotalSize = std::min(curdownloadedTotalSize + increment, totalSize);
      hasLoadSize += increment;
      passTime += engine::Time::deltaTime();
      if (passTime > 0.5f) {
        // Subtracting instead of zeroing carries the time beyond the half second into the next
        // speed sample.
        passTime -= 0.5f;
        curNetSpeed = TransformNetSpeedStr(hasLoadSize, 0.5f);
        hasLoadSize = 0;
      }
      // With a total of 0 the file's own fraction is shown, which avoids dividing by zero.
      totalProgress = totalSize > 0 ? curdownloadedTotalSize / totalSize : fraction;
      UpdateDownloadProgress(totalProgress, totalSize, curNetSpeed);
    }
    if (!allowed || request->isDone()) break;
    co_await engine::NextFrame();
  }
  // The bar may stop just short of the end, so anything above 98 percent is shown as full, with no
  // speed.
  if (totalSize != -1 && 1 - totalProgress < 0.02f) UpdateDownloadProgress(1, totalSize, "");
  // A redirect may not lead the download off https either.
  const bool redirected_away =
      allowed && !content::TransferUrlAllowed(request->finalUrl(), engine::Settings::Global().GetBool(
                                                                       "content.allowLoopbackHttp", false));
  const bool failed = !allowed || redirected_away || request->result() != engine::WebRequest::Result::Success;
  if (failed) {
    const std::string error = !allowed          ? "refused URL (only https)"
                              : redirected_away ? "redirected to a refused URL: " + request->finalUrl()
                                                : request->error();
    const std::string text = FormatText("ReLoadRes. Download Error. url = {0} ,error = {1} ", {url, error});
    Logger::Infor(text);
    CrashReport::Report("下载文件出错", text, "LoadManager.ReLoadRes()");
    OnFailure(errorEvent, [restart] { restart(true); });
    co_return;
  }
  if (finishEvent) finishEvent(*request, args);
}

engine::Routine LoadManager::PackageReLoadRes(std::string url, std::shared_ptr<content::SizeAnswer> size,
                                              Args args, SetFinish finishEvent,
                                              std::function<void()> errorEvent, float shownTotal,
                                              bool isRetry, std::shared_ptr<TransferJob> given) {
  engine::Log::Info("PackageReLoadRes = " + url);
  // Coroutine parameters are left as they came; the routine works on copies.
  std::shared_ptr<TransferJob> job = given ? given : std::make_shared<TransferJob>();
  // A retry may recompute this copy, while restart passes the caller's shownTotal on unchanged.
  float totalSize = shownTotal;
  auto restart = [=](bool retry) {
    CoroutineManager::AddCoroutine(
        Instance()->PackageReLoadRes(url, size, args, finishEvent, errorEvent, shownTotal, retry, job),
        "LoadManager.PackageReLoadRes");
  };
  if (Offline()) {
    TipsManagerLink::Get().Push(
        "DownLoadRes", Localizable::NetWorkError(), [restart] { restart(false); },
        &TablaClient::QuitApplication, Localizable::Retry(), "");
    {
      // The job is shared with the restarted routine, so code awaiting this one does not go on
      // until the job reports success, whichever routine brings that about.
      auto wait = engine::WaitUntil([job] { return job->succeeded(); });
      co_await wait;
    }
    co_return;
  }
  std::shared_ptr<content::FileSet> set;
  // A retry keeps the failed set and calls RetryFailed instead of creating a new download. The
  // total is worked out again from bytes: 3145728 gives 3.0, while 524288 gives 0.5 and so -1,
  // which hides the progress.
  if (isRetry && job->set) {
    set = job->set;
    const double total = static_cast<double>(set->totalSize()) / kMegabyte;
    totalSize = total <= 0.5 ? -1.0f : static_cast<float>(total);
    set->RetryFailed();
  } else if (job->set && !job->set->isDone()) {
    set = job->set;  // a restart while the set still runs continues it
  } else if (!job->succeeded()) {
    // Without a size answer an empty file set stands in, so the loop below always has a set to
    // ask.
    set = size ? size->CreateDownload()
               : std::make_shared<content::FileSet>(nullptr, std::vector<content::PackageFile>{});
    job->set = set;
    set->Begin();
  } else {
    // The job has already succeeded, so nothing is started again and its finished set is simply
    // used below.
    set = job->set;
  }
  float totalProgress = 0;
  for (;;) {
    if (totalSize != -1) {
      // Assigned, not added up as in ReLoadRes, because the set counts the bytes of its files
      // itself.
      curdownloadedTotalSize = static_cast<float>(static_cast<double>(set->downloadedBytes()) / kMegabyte);
      curNetSpeed = TransformNetSpeedStr(
          static_cast<float>(content::AssetPackage::Get().TotalBandwidth() / kMegabyte), 1);
      // Until the first bytes arrive, or when the total is 0, the set's own progress is shown.
      totalProgress =
          curdownloadedTotalSize > 0 && totalSize > 0 ? curdownloadedTotalSize / totalSize : set->progress();
      UpdateDownloadProgress(totalProgress, totalSize, curNetSpeed);
    }
    if (set->isDone()) break;
    co_await engine::NextFrame();
  }
  if (totalSize != -1 && 1 - totalProgress < 0.02f) UpdateDownloadProgress(1, totalSize, "");
  if (set->status() == content::OpStatus::Failed) {
    for (const auto& file : set->files()) {
      // Only files short of their full size are reported, each with the set's one error text.
      if (file.downloaded >= file.file.size) continue;
      const std::string text = FormatText("PackageReLoadRes. Download Error. url = {0} ,error = {1} ",
                                          {file.file.url, set->error()});
      Logger::Infor(text);
      CrashReport::Report("热更下载资源出错", text, "tabla.LoadManager.PackageReLoadRes");
    }
    OnFailure(errorEvent, [restart] { restart(true); });
  } else if (finishEvent) {
    finishEvent(args);
  }
  {
    // After a failure this routine stays suspended until the restarted one, which shares the job,
    // succeeds.
    auto wait = engine::WaitUntil([job] { return job->succeeded(); });
    co_await wait;
  }
}

}  // namespace tabla
