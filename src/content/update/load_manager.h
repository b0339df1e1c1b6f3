// LoadManager: the update phase's two long downloads, with progress, size and speed texts on the
// loading screen and retry dialogs.
//
// ReLoadRes fetches one file with a web request (the application package). PackageReLoadRes runs a
// file-set download of the asset package for the update phase. Each phase's file set belongs to one
// TransferJob: the routines of that phase, and the restarts its "DownLoadRes" and "loadError" dialogs
// start, all feed the same job and end only once its set has been downloaded completely. Without a
// network at the start the routine shows "DownLoadRes" and waits for a restart to succeed.
//
// A restarted one-file transfer takes back exactly what that file had added to the shown total.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "content/package/package_ops.h"
#include "core/base/singleton.h"
#include "engine/scene/routine.h"
#include "engine/web/web_request.h"

namespace tabla {

class LoadManager : public Singleton<LoadManager> {
 public:
  using Args = std::map<std::string, std::string>;
  using FileFinish = std::function<void(engine::WebRequest& request, const Args& args)>;
  using SetFinish = std::function<void(const Args& args)>;

  struct TransferJob {
    std::shared_ptr<content::FileSet> set;
    bool succeeded() const { return set && set->status() == content::OpStatus::Succeed; }
  };

  static LoadManager* getInstance() { return Instance(); }
  static void OnRelease() { Destroy(); }

  float curdownloadedTotalSize = 0;
  float passTime = 0;
  float hasLoadSize = 0;
  std::string curNetSpeed;

  engine::Routine ReLoadRes(std::string url, Args args, FileFinish finishEvent,
                            std::function<void()> errorEvent, float curSize, float totalSize, bool isRetry);
  engine::Routine PackageReLoadRes(std::string url, std::shared_ptr<content::SizeAnswer> size, Args args,
                                   SetFinish finishEvent, std::function<void()> errorEvent, float totalSize,
                                   bool isRetry, std::shared_ptr<TransferJob> job);
  static std::string TransformNetSpeedStr(float distance, float time);
  void UpdateDownloadProgress(float totalProgress, float totalSize, const std::string& netSpeed);

 private:
  std::map<std::string, float> contributions_;  // what each one-file URL has added to the total
};

}  // namespace tabla
