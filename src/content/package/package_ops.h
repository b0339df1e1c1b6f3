// The operations of the asset package as the host waits for them: each has a status (the host
// passes these numbers to its callbacks and scripts) and is done once it succeeded or failed.
//
// FileSet: a download of bundle files. Files the package already holds, valid, count as complete.
// Two sets that name one file share one transfer; it pauses only when every set using it is
// paused. Progress (bytes on disk over the set's total, 1 for an empty set) is raised on
// onProgress in the package's Pump whenever bytes arrive. RetryFailed starts again what failed.
// A set succeeds when every file is present and verified (and its finishing step, if any, agrees);
// it fails once no file is still running and one has failed, with that file's error.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/delegate.h"

namespace tabla::content {

enum class OpStatus { Idle = 0, Processing = 1, Succeed = 2, Failed = 3 };

class Operation {
 public:
  virtual ~Operation() = default;
  OpStatus status() const { return status_; }
  bool isDone() const { return status_ == OpStatus::Succeed || status_ == OpStatus::Failed; }
  const std::string& error() const { return error_; }

  void Succeed() { status_ = OpStatus::Succeed; }
  void Fail(std::string error) {
    status_ = OpStatus::Failed;
    error_ = std::move(error);
  }

 protected:
  OpStatus status_ = OpStatus::Processing;
  std::string error_;
};

struct PackageFile {
  std::string bundle;
  std::string url;
  std::int64_t size = 0;
  std::string sha256;
  bool manifest = false;  // a manifest (into incoming/), not a bundle (into files/)
};

class AssetPackage;

class FileSet : public Operation, public std::enable_shared_from_this<FileSet> {
 public:
  struct Entry {
    PackageFile file;
    std::int64_t downloaded = 0;
    enum class State { Waiting, Running, Complete, Failed } state = State::Waiting;
    std::string error;
  };

  FileSet(AssetPackage* package, std::vector<PackageFile> files);
  ~FileSet() override;

  const std::vector<Entry>& files() const { return entries_; }
  std::int64_t totalSize() const;
  std::int64_t downloadedBytes() const;
  float progress() const;
  bool paused() const { return paused_; }

  engine::Delegate<void(float)> onProgress;
  // Runs once when every file is present; a non-empty answer fails the set with that text.
  std::function<std::string()> finisher;

  void Begin();
  void RetryFailed();
  void Pause();
  void Resume();

  // From the package's Pump.
  void Advanced(const std::string& sha256, std::int64_t bytes);
  void Ended(const std::string& sha256, bool ok, const std::string& error);
  void Detach() { package_ = nullptr; }

 private:
  void Settle();

  AssetPackage* package_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::vector<size_t>> by_sha_;  // entries of each file
  bool begun_ = false;
  bool paused_ = false;
};

// The answer of a size query: what the asked assets or groups need.
class SizeAnswer : public Operation {
 public:
  std::int64_t downloadSize = 0;  // bytes still to fetch
  std::int64_t totalSize = 0;     // bytes of every bundle asked for
  std::vector<PackageFile> changedFiles;

  // A new, not yet begun, download of the changed files.
  std::shared_ptr<FileSet> CreateDownload() const;

 private:
  friend class AssetPackage;
  AssetPackage* package_ = nullptr;
};

// The update check: the signed version record fetched and verified.
class UpdateCheck : public Operation {
 public:
  std::int64_t downloadSize = 0;  // the new manifest's size; 0 when the content is current
  int revision = 0;               // the server's revision

  // The download of the new manifest; it succeeds once the manifest is verified and active.
  std::shared_ptr<FileSet> CreateDownload() const;

 private:
  friend class AssetPackage;
  AssetPackage* package_ = nullptr;
  std::string version_text_;
};

}  // namespace tabla::content
