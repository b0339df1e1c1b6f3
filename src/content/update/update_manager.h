// UpdateManager: the update phase. It reads the server's version record, decides whether the
// application must or may be replaced and whether the content must be brought up to date, and acts
// on that: the prompts, the download and install of a new application package, the hot update of
// the preload content and the record of the installed data revision ("SvnVersionKey", written only
// after the whole file set has been downloaded).
//
// A version text with a part that is no integer is a broken record: error log, crash report
// "InitFaild", the record is dropped and "netError" offers to ask again. The application package's
// size comes from a HEAD request (unknown: no progress bar); when the version answer carries
// "DownLoadSHA256" (any letter case, as every key of the answer) the downloaded package must have
// that digest, or it is deleted ("loadError").
//
// Platforms: the player's android platform takes the Android road; desktop has no application
// update (a warning). The iOS and Windows roads are reached by setting platformOverride.
// Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "content/update/load_manager.h"
#include "core/base/singleton.h"
#include "engine/scene/routine.h"
#include "engine/web/web_request.h"

namespace tabla {

enum class AppVersionState {
  MustUpdateAPP = 0,
  HaveNewerApp = 1,
  MustHotUpdateData = 2,
  HaveNewerData = 3,
  NotHotUpdate = 4
};

class UpdateManager : public Singleton<UpdateManager> {
 public:
  enum class AppPlatform { Android, IOS, Windows, Other };

  static UpdateManager* getInstance() { return Instance(); }

  int updateManifetStatus = 2;
  int updateGroupInfoStatus = 2;
  float downloadTotalSize = 0;
  std::function<void()> updateFinish;
  bool mustUpdate = false;
  static constexpr float minShowProgressSize = 0.5f;
  static inline bool isRequestingVersion = false;
  static inline std::optional<AppPlatform> platformOverride;
  // The "DownLoadSHA256" of the last version answer, empty when it had none.
  static inline std::string apkSha256;

  static AppPlatform CurrentPlatform();

  engine::Routine HotUpdateHandle(std::function<void()> finishFunc);
  static engine::Routine RequestVersionInfo(bool showProgress);
  static void OnGetVersionInfo(engine::WebRequest& request);
  void SkipHotUpdate();
  static AppVersionState CheckGameVersion();
  static AppVersionState CheckDataVersion();
  static bool ContentMissing();
  void AppVersionStateHandle(AppVersionState state);
  void AskDownloadNewApp(bool mustUpdate, std::function<void()> cancelEvent);
  engine::Routine AskHotUpdate(bool mustUpdate);
  void UpdateManifestCallback(int status) { updateManifetStatus = status; }
  void UpdateGroupInfoCallback(int status) { updateGroupInfoStatus = status; }
  engine::Routine CheckResInfo();
  void CheckDownload();
  engine::Routine HotUpdateDownLoad();
  engine::Routine DownLoadRes(bool isRetry);
  void UpdateRecord();
  void DownloadApk();
  void DownloadApp(const std::string& url);
  static void OnFinishApk(engine::WebRequest& request, const LoadManager::Args& args);

 private:
  engine::Routine AppSizeRoutine(std::string url);
  void Finish();
  static void OpenURLAndQuit(const std::string& url);
};

}  // namespace tabla
