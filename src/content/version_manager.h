// VersionManager: the host's layer over the asset package (content/package/asset_package.h): its
// start, the content URL, the update checks, the download groups of the group configuration with
// their queue and statuses, the script events "DownloadInitFinish" and "DonwloadFinish", the typed
// asset loaders (version_manager_loaders.cc) and the scripts' DownloadStatus.txt.
//
// Group statuses: absent (not known to be downloaded), 0 (queued), 0..1 (fraction, at most 1), 100
// (complete), -1 (failed). The queue runs at most maxDownloadGroup groups, starting one per frame;
// a failed group is restarted up to maxRetryTimes times. A group whose download runs is not queued
// again; groups that share a bundle share its transfer.
//
// Routines run on the component; the scripts get a handle whose isDone they can wait on. The
// component is the first scene's persistent "VersionManager" (Instance makes one when missing). Its
// frame update delivers the package's reports (Pump), runs the queue and ticks the asset cache.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/group_info.h"
#include "content/package/asset_package.h"
#include "core/base/corvana_delegates.h"
#include "core/base/singleton_component.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/texture.h"
#include "engine/scene/routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tabla {

// A routine the scripts started: done once it has ended however it ended.
class ContentRoutine {
 public:
  bool isDone() const { return *done_; }
  std::shared_ptr<bool> flag() const { return done_; }

 private:
  std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
};

// What the scripts see of a size answer.
struct PreloadSize {
  int status = 0;
  double downloadSize = 0;
  double totalSize = 0;
};

class VersionManager final : public SingletonComponent<VersionManager> {
 public:
  ENGINE_OBJECT_TYPE("VersionManager")

  using DownloadHandler = engine::Delegate<void(float size)>;
  using StatusCallback = std::function<void(int status)>;

  static constexpr const char* GroupConfigPath = "Assets/Arts/Config/Runtime/GroupInfoConfig.asset";

  // Statics.
  static inline std::vector<std::pair<std::string, GroupAssetConfig>> groupMap;
  static inline std::vector<std::string> PreparedGroup;
  static inline std::vector<std::string> ProgressingGroup;
  static inline int maxDownloadGroup = 1;
  static inline std::map<std::string, int> groupRetryTimes;
  static inline bool isChecking = false;
  static inline CorvanaDelegates::ObjectDelegate InitCallBack;
  static inline std::string appName;
  static inline int _status = 3;

  // Fields of the instance.
  std::map<std::string, float> downloadGroup;
  std::map<std::string, std::shared_ptr<content::FileSet>> downloadTasks;
  std::vector<std::string> startGroup;
  std::string downloadStatusFile;
  int maxRetryTimes = 3;
  std::shared_ptr<content::SizeAnswer> preloadResDownloadSize;
  std::shared_ptr<GroupInfo> groupInfo;

  // Start-up and server.
  static engine::Routine Init();
  static void SetDownloadURL(const std::string& url);
  static std::string GetDownloadURL();
  static std::string GetDownloadDataPath();
  static void SetOfflineMode(bool offline);
  static engine::Routine CheckUpdateVersion(StatusCallback callback, bool withProgress = false);
  static ContentRoutine UpdateVersionAsync(StatusCallback callback);
  static engine::Routine CheckUpdateVersionWithProgress(StatusCallback callback);
  static engine::Routine CheckUpdateGroupConfig(StatusCallback callback);
  static void ReloadGroupInfo();
  static void InitDownloadStatus();
  static void RefreshDownloadStatus(const std::vector<std::string>& groups);
  static void InitDownloadStatusAndCallBack();
  static void DownloadInitFinishCallBackToLua();
  static void CheckHotUpdateStateInRunTime(bool considerSvnCtrl);
  static void UpdateManifestCallback(int status) { _status = status; }

  // Groups.
  static bool HasGroup(const std::string& group);
  static bool IsAutoDownloadGroup(const std::string& group);
  static bool IsPackageInnerGroup(const std::string& group);
  static void Download(const std::string& group);
  static void HandleAutoDownload();
  static void StopDownload(const std::string& group);
  static void PauseDownload(const std::string& group);
  static void ResumeDownload(const std::string& group);
  static float GetDownloadProgress(const std::string& group);
  static bool IsDownloaded(const std::string& group);
  static bool IsDownloading(const std::string& group);
  static void GetDownloadSize(const std::string& group, DownloadHandler handler);
  static void GetRealDownloadProgress(const std::string& group, DownloadHandler handler);
  static engine::Routine GetPreloadResDownloadSize();
  static ContentRoutine StartPreloadResDownloadSize();
  static void ClearResByGroupNames(const std::vector<std::string>& groups);
  static void ClearDownloadData();
  static bool Contains(const std::string& assetPath);
  static std::string GetDownloadData();
  static void SaveDownloadData(const std::string& text);
  static PreloadSize PreloadResDownloadSize();

  // Loaders (version_manager_loaders.cc).
  static std::string LoadTextAsset(const std::string& path);
  static std::string LoadBytes(const std::string& path);
  static engine::Texture2D* LoadTexture(const std::string& path);
  static engine::Object* LoadUITexture(const std::string& path);
  static engine::AudioClip* LoadAudioClip(const std::string& path);
  template <class T>
  static T* LoadScriptableObject(const std::string& path);
  static engine::GameObject* LoadAndInstance(const std::string& path);
  static engine::GameObject* LoadAndInstance(const std::string& path, engine::Transform* parent);
  static engine::GameObject* LoadAndInstance(const std::string& path, const std::string& name);
  static engine::GameObject* LoadAndInstance(const std::string& path, engine::Transform* parent,
                                             const std::string& name);
  static void LoadAsync(const std::string& path, const std::string& type);
  static void LoadAudioClipAsync(const std::string& path);
  static void LoadUITextureAsync(const std::string& path);
  static void LoadAndInstanceAsync(const std::string& path);
  static void AddDestoyComponet(engine::GameObject* obj, const std::string& assetPath);
  static std::string GetRealAssetPath(const std::string& path);
  static void ReleaseCachedAssets();
  // A cached load (kept until ReleaseCachedAssets); null with an error log for an unknown path.
  static engine::Object* CachedLoad(const std::string& path);
  // The text of a listed text asset, loaded and released (the script loader); nullopt otherwise.
  static std::optional<std::string> ReadTextAsset(const std::string& path);

  // Player commands: "network none|carrier|lan" and "content dump" (one JSON line on standard output).
  void Network(const std::string& value);
  void ContentDump(const std::string& unused);
  std::string DumpJson() const;

  // Forgets the statics, as in a new process (tests).
  static void ResetStatics();

 protected:
  void Update() override;

 private:
  static engine::Routine InitVEngine();
  static engine::Routine DownloadAsync(std::string group, bool download);
  static engine::Routine Downloading(std::shared_ptr<content::SizeAnswer> size, std::string group);
  static engine::Routine RecheckRoutine();
  static engine::Routine ClearGroupsRoutine(std::vector<std::string> groups);
  static engine::Routine SizeRoutine(std::string group, DownloadHandler handler, bool real);
  static void StartOnComponent(engine::Routine routine, const char* label,
                               std::shared_ptr<bool> done = nullptr);
  static std::vector<std::string> GroupsOfBundle(const std::string& bundle);
  static void SetStatus(const std::string& group, float status);
  static std::optional<float> StatusOf(const std::string& group);

  static inline engine::RoutineHandle recheck_;
};

template <class T>
T* VersionManager::LoadScriptableObject(const std::string& path) {
  return dynamic_cast<T*>(CachedLoad(path));
}

}  // namespace tabla
