/*
 * Tracks a download as a list of entries that move from Waiting through Running to Complete or
 * Failed, and derives the operation's status from them. Begin and RetryFailed hand entries to the
 * package, progress and results come back by digest through Advanced and Ended, and Settle then
 * decides whether the set is finished. The two CreateDownload methods build sets that are not yet
 * begun; the one of the update check attaches a finisher that activates the manifest.
 */
#include "content/package/package_ops.h"

#include "content/package/asset_package.h"
#include "content/package/manifest.h"

namespace tabla::content {

FileSet::FileSet(AssetPackage* package, std::vector<PackageFile> files) : package_(package) {
  for (auto& f : files) {
    // The index is taken before the push, and the digest is read before f is moved away. Entries
    // with equal digests share one list, so a single report reaches all of them.
    by_sha_[f.sha256].push_back(entries_.size());
    entries_.push_back({std::move(f)});
  }
  status_ = OpStatus::Idle;
}

FileSet::~FileSet() {
  if (package_) package_->Forget(this);
}

std::int64_t FileSet::totalSize() const {
  std::int64_t total = 0;
  for (const auto& e : entries_) total += e.file.size;
  return total;
}

std::int64_t FileSet::downloadedBytes() const {
  std::int64_t total = 0;
  for (const auto& e : entries_) total += e.state == Entry::State::Complete ? e.file.size : e.downloaded;
  return total;
}

float FileSet::progress() const {
  const std::int64_t total = totalSize();
  // A zero total cannot be divided by: an empty or finished set gives 1, pending zero-byte files
  // give 0. Otherwise, files of 100 and 300 bytes with the first complete and 100 bytes of the
  // second give 200 / 400 = 0.5.
  if (total <= 0) return entries_.empty() || isDone() ? 1.0f : 0.0f;
  return static_cast<float>(static_cast<double>(downloadedBytes()) / static_cast<double>(total));
}

void FileSet::Begin() {
  if (begun_) return;
  begun_ = true;
  status_ = OpStatus::Processing;
  for (auto& e : entries_)
    if (package_ && e.state == Entry::State::Waiting) package_->Acquire(this, e);
  Settle();
}

void FileSet::RetryFailed() {
  if (!begun_) {
    Begin();
    return;
  }
  bool any = false;
  for (auto& e : entries_) {
    if (e.state != Entry::State::Failed) continue;
    e.state = Entry::State::Waiting;
    e.error.clear();
    any = true;
    if (package_) package_->Acquire(this, e);
  }
  // Settle acts only while the status is Processing, so a failed set has to be reopened before the
  // call below.
  if (any || status_ == OpStatus::Failed) {
    status_ = OpStatus::Processing;
    error_.clear();
  }
  Settle();
}

void FileSet::Pause() {
  if (paused_) return;
  paused_ = true;
  for (auto& e : entries_)
    if (package_ && e.state == Entry::State::Running) package_->PauseFile(this, e.file.sha256);
}

void FileSet::Resume() {
  if (!paused_) return;
  paused_ = false;
  for (auto& e : entries_)
    if (package_ && e.state == Entry::State::Running) package_->ResumeFile(this, e.file.sha256);
}

void FileSet::Advanced(const std::string& sha256, std::int64_t bytes) {
  auto it = by_sha_.find(sha256);
  if (it == by_sha_.end()) return;
  for (size_t i : it->second)
    if (entries_[i].state == Entry::State::Running) entries_[i].downloaded = bytes;
}

void FileSet::Ended(const std::string& sha256, bool ok, const std::string& error) {
  auto it = by_sha_.find(sha256);
  if (it == by_sha_.end()) return;
  for (size_t i : it->second) {
    Entry& e = entries_[i];
    if (e.state != Entry::State::Running) continue;
    if (ok) {
      e.state = Entry::State::Complete;
      e.downloaded = e.file.size;
    } else {
      e.state = Entry::State::Failed;
      e.error = error;
    }
  }
  Settle();
}

void FileSet::Settle() {
  if (status_ != OpStatus::Processing) return;
  bool running = false;
  const Entry* failed = nullptr;
  for (const auto& e : entries_) {
    if (e.state == Entry::State::Running || e.state == Entry::State::Waiting) running = true;
    if (e.state == Entry::State::Failed && !failed) failed = &e;
  }
  // One pending entry holds back the outcome, even when another has already failed.
  if (running) return;
  if (failed) {
    Fail(failed->error);
    return;
  }
  if (finisher) {
    std::string problem = std::exchange(finisher, nullptr)();
    if (!problem.empty()) {
      Fail(problem);
      return;
    }
  }
  Succeed();
}

std::shared_ptr<FileSet> SizeAnswer::CreateDownload() const {
  return std::make_shared<FileSet>(package_, changedFiles);
}

std::shared_ptr<FileSet> UpdateCheck::CreateDownload() const {
  std::string error;
  auto version = VersionFile::Parse(version_text_, &error);
  if (!version || !package_) {
    // The set has no entries, so Begin goes straight to Settle, which runs the finisher and fails
    // with its text.
    auto set = std::make_shared<FileSet>(package_, std::vector<PackageFile>{});
    set->finisher = [] { return std::string("no verified version record"); };
    return set;
  }
  PackageFile file{version->manifest, package_->JoinUrl(version->manifest), version->size, version->sha256,
                   true};
  auto set = std::make_shared<FileSet>(package_, std::vector<PackageFile>{file});
  AssetPackage* package = package_;
  const std::string text = version_text_;
  const std::filesystem::path target = package->IncomingFolder() / version->sha256;
  // text and target are captured by value, so the set does not depend on this UpdateCheck staying
  // alive.
  set->finisher = [package, text, target] { return package->Activate(text, target); };
  return set;
}

}  // namespace tabla::content
