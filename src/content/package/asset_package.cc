/*
 * Finds, opens and downloads content. The active manifest maps an asset to its bundle, FileOf
 * finds that bundle on disk, and Load opens it and shares one counted PackageAsset per path.
 * Initialize must come first, since it picks the active manifest; UpdateVersion and then Activate
 * replace it, and the old one stays as a fallback for Load. Downloads run on a TransferWorker,
 * whose events wait until Pump hands them to the fetches and FileSets. In simulation mode assets
 * are read straight from a folder, past manifests and bundles.
 */
#include "content/package/asset_package.h"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <unordered_set>

#include "content/package/digest.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/bundle_asset_decode.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"

namespace tabla::content {
namespace {

constexpr std::size_t kVersionMaxBytes = 64 * 1024;

std::unique_ptr<AssetPackage>& Current() {
  static std::unique_ptr<AssetPackage> package;
  return package;
}

// A file that cannot be read gives nullopt without a message, since a first start has none; one
// that is there but does not parse is logged too.
std::optional<Manifest> ReadManifest(const std::filesystem::path& file) {
  auto text = engine::files::TryReadBytes(file);
  if (!text) return std::nullopt;
  std::string error;
  auto manifest = Manifest::Parse(*text, &error);
  if (!manifest) engine::Log::Error("AssetPackage: " + file.string() + ": " + error);
  return manifest;
}

// Keeps a simulated path relative to the content folder. The check on ".." is per path part:
// "a/../b" is refused, while "a..b/c" passes.
bool SafeAssetPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos ||
      path.find('\\') != std::string::npos)
    return false;
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

}  // namespace

// Releases beyond the last are ignored. The package pointer is null once the package is destroyed
// or cleared, and then the count drops without a call to Drop.
void PackageAsset::Release() {
  if (refs_ <= 0) return;
  if (--refs_ == 0 && package_) package_->Drop(*this);
}

// FileOf appends the hash and ".bundle" directly to the two prefixes, so both must end in a slash.
AssetPackage::AssetPackage(PackageOptions options)
    : options_(std::move(options)),
      local_files_((options_.download_folder / "files").string() + "/"),
      builtin_files_((options_.builtin_folder / "files").string() + "/") {}

// Sets and assets are shared with callers and can outlive the package, so their way back to it is
// cut here.
AssetPackage::~AssetPackage() {
  for (auto& weak : sets_)
    if (auto set = weak.lock()) set->Detach();
  for (auto& [path, asset] : assets_) asset->package_ = nullptr;
}

// The package is made from the settings on first use. After Reset with null the next call makes a
// new one, and references taken earlier are no longer valid.
AssetPackage& AssetPackage::Get() {
  auto& current = Current();
  if (!current) current = std::make_unique<AssetPackage>(OptionsFromSettings());
  return *current;
}

void AssetPackage::Reset(std::unique_ptr<AssetPackage> package) {
  Current() = std::move(package);
}

// A relative simulation folder or CA file is taken from the application folder, not from the
// working directory. The simulation folder is filled in only when content.simulation is on.
PackageOptions AssetPackage::OptionsFromSettings() {
  const engine::Settings& settings = engine::Settings::Global();
  PackageOptions o;
  o.download_folder = std::filesystem::path(engine::Application::persistentDataPath()) / "Bundles";
  o.builtin_folder = std::filesystem::path(engine::Application::streamingAssetsPath()) / "Bundles";
  if (settings.GetBool("content.simulation", false)) {
    std::filesystem::path folder = settings.GetString("content.folder", "content");
    o.simulation_folder = folder.is_absolute() ? folder : engine::Application::appFolder() / folder;
  }
  o.public_key = settings.GetString("content.publicKey", "");
  // Clamped while still 64 bits wide, so the narrowing cannot change the value: 0 becomes 1 and
  // 5000 becomes 1000.
  o.transfers.parallel =
      static_cast<int>(std::clamp<std::int64_t>(settings.GetInt("content.parallel", 4), 1, 1000));
  o.transfers.stall_seconds =
      static_cast<int>(std::max<std::int64_t>(settings.GetInt("content.stallSeconds", 30), 1));
  if (std::filesystem::path ca = settings.GetString("web.caFile", ""); !ca.empty())
    o.transfers.ca_file = (ca.is_absolute() ? ca : engine::Application::appFolder() / ca).string();
  o.transfers.allow_loopback_http = settings.GetBool("content.allowLoopbackHttp", false);
  return o;
}

// Started on first need, so a run that transfers nothing has no worker, and other code must allow
// for a null worker_.
TransferWorker& AssetPackage::Worker() {
  if (!worker_) worker_ = std::make_unique<TransferWorker>(options_.transfers);
  return *worker_;
}

std::filesystem::path AssetPackage::LocalFile(const std::string& sha256) const {
  return options_.download_folder / "files" / (sha256 + ".bundle");
}

std::filesystem::path AssetPackage::BuiltinFile(const std::string& sha256) const {
  return options_.builtin_folder / "files" / (sha256 + ".bundle");
}

namespace {

// The file's size, or -1 when there is no regular file.
std::int64_t SizeOf(const std::string& file) {
  struct stat st;
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

}  // namespace

bool AssetPackage::ValidFile(const BundleInfo& bundle) const {
  return !FileOf(bundle).empty();
}

// A file counts as present when its size equals the manifest's; its hash is not computed here. The
// downloaded copy wins over the built-in one. For a bundle of 100 bytes a local file of 90 is
// passed over and the built-in folder is tried; an empty path means neither fits.
std::filesystem::path AssetPackage::FileOf(const BundleInfo& bundle) const {
  std::string local = local_files_ + bundle.sha256 + ".bundle";
  if (SizeOf(local) == bundle.size) return local;
  std::string builtin = builtin_files_ + bundle.sha256 + ".bundle";
  if (SizeOf(builtin) == bundle.size) return builtin;
  return {};
}

// Everything happens in the call, so the operation returned has already succeeded, even when no
// manifest was found. A second call changes nothing. A downloaded manifest goes before the
// built-in one.
std::shared_ptr<Operation> AssetPackage::Initialize() {
  auto op = std::make_shared<Operation>();
  if (!initialized_) {
    initialized_ = true;
    if (!simulationMode()) {
      engine::files::CreateDirectories(options_.download_folder / "files");
      if (auto downloaded = ReadManifest(options_.download_folder / "manifest.json")) {
        active_ = std::move(*downloaded);
        active_is_downloaded_ = true;
      } else if (auto builtin = ReadManifest(options_.builtin_folder / "manifest.json")) {
        active_ = std::move(*builtin);
      }
      previous_ = ReadManifest(options_.download_folder / "previous.json");
      DeleteUnnamedFiles();
    }
  }
  op->Succeed();
  return op;
}

// Must run after both manifests are read, or files still in use would count as unnamed. The
// previous manifest's files are kept for Load's fallback, and ".part" files because they belong to
// named bundles whose download has not finished.
void AssetPackage::DeleteUnnamedFiles() {
  std::set<std::string> named;
  for (const Manifest* m : {&active_, previous_ ? &*previous_ : nullptr}) {
    if (!m) continue;
    for (const auto& b : m->bundles) {
      named.insert(b.FileName());
      named.insert(b.FileName() + ".part");
    }
  }
  const auto folder = options_.download_folder / "files";
  for (const auto& entry : engine::files::ListFiles(folder))
    if (!named.contains(entry.name)) engine::files::RemoveFile(folder / entry.name);
  std::error_code ec;
  std::filesystem::remove_all(IncomingFolder(), ec);
}

// JoinUrl only concatenates, so the slash is added here: "host/data" becomes "host/data/". An
// empty URL stays empty, which UpdateVersion tests for.
void AssetPackage::SetDownloadURL(std::string url) {
  if (!url.empty() && url.back() != '/') url += '/';
  url_ = std::move(url);
}

std::string AssetPackage::JoinUrl(const std::string& name) const {
  return url_ + name;
}

std::string AssetPackage::BundleUrl(const BundleInfo& bundle) const {
  return JoinUrl("bundles/" + bundle.FileName());
}

double AssetPackage::TotalBandwidth() const {
  return worker_ ? worker_->Bandwidth() : 0.0;
}

// The callback runs from a later Pump, once, whether the transfer succeeded or failed.
void AssetPackage::Fetch(const std::string& url, std::size_t max_bytes,
                         std::function<void(const TransferEvent&)> done) {
  const int id = Worker().StartMemory(url, max_bytes);
  fetches_[id] = {std::move(done)};
}

// Early refusals come back as checks that have already failed, so callers look at the result in
// one way. Otherwise version.json and its signature are fetched side by side, and whichever
// arrives last settles the check.
std::shared_ptr<UpdateCheck> AssetPackage::UpdateVersion() {
  auto check = std::make_shared<UpdateCheck>();
  check->package_ = this;
  if (simulationMode()) {
    check->revision = active_.revision;
    check->Succeed();
    return check;
  }
  if (offline_) {
    check->Fail("offline");
    return check;
  }
  if (options_.public_key.empty()) {
    check->Fail("no content.publicKey: the content cannot be verified");
    return check;
  }
  if (url_.empty()) {
    check->Fail("no download URL");
    return check;
  }
  struct Pair {
    std::optional<TransferEvent> version, signature;
  };
  auto pair = std::make_shared<Pair>();
  // The callbacks hold the check weakly: if the caller lets go of it, the late answers are
  // dropped.
  std::weak_ptr<UpdateCheck> weak = check;
  auto settle = [this, pair, weak] {
    auto check = weak.lock();
    if (!check || !pair->version || !pair->signature) return;
    for (const auto* e : {&*pair->version, &*pair->signature}) {
      if (!e->ok) {
        check->Fail("update check: " + e->error);
        return;
      }
    }
    // The signature is verified over the bytes as received and before they are parsed, so
    // unverified text never reaches the parser.
    if (!VerifyEd25519(pair->version->body, pair->signature->body, options_.public_key)) {
      check->Fail("update check: the signature of version.json does not verify");
      return;
    }
    std::string error;
    auto version = VersionFile::Parse(pair->version->body, &error);
    if (!version) {
      check->Fail("update check: " + error);
      return;
    }
    check->revision = version->revision;
    check->version_text_ = pair->version->body;
    // With revision 7 active and 7 offered the size is 0. The test on bundles keeps an empty
    // manifest, where nothing was ever loaded, from passing as up to date because the revisions
    // happen to agree.
    check->downloadSize =
        version->revision == active_.revision && (active_is_downloaded_ || !active_.bundles.empty())
            ? 0
            : version->size;
    check->Succeed();
  };
  Fetch(JoinUrl("version.json"), kVersionMaxBytes, [pair, settle](const TransferEvent& e) {
    pair->version = e;
    settle();
  });
  Fetch(JoinUrl("version.json.sig"), 1024, [pair, settle](const TransferEvent& e) {
    pair->signature = e;
    settle();
  });
  return check;
}

// Returns an empty string on success, else the reason. The new manifest must parse and carry the
// same revision as the version text before a file is touched.
std::string AssetPackage::Activate(const std::string& version_text,
                                   const std::filesystem::path& manifest_file) {
  std::string error;
  auto version = VersionFile::Parse(version_text, &error);
  auto text = engine::files::TryReadBytes(manifest_file);
  if (!version || !text) return "cannot read the new manifest";
  auto manifest = Manifest::Parse(*text, &error);
  if (!manifest) return error;
  if (manifest->revision != version->revision) return "the manifest's revision differs from version.json's";
  try {
    const auto current = options_.download_folder / "manifest.json";
    // The outgoing manifest is saved before manifest.json is overwritten, so the fallback is on
    // disk by the time the new one takes effect.
    if (active_is_downloaded_ || !active_.bundles.empty())
      engine::files::WriteAtomic(options_.download_folder / "previous.json", active_.ToJson());
    engine::files::WriteAtomic(current, *text);
    engine::files::RemoveFile(manifest_file);
  } catch (const engine::FileError& e) {
    return e.what();
  }
  // Memory changes only after the file steps, so a file error returns with both manifests in
  // memory as they were. The order of the two moves matters: the second overwrites active_.
  previous_ = std::move(active_);
  active_ = std::move(*manifest);
  active_is_downloaded_ = true;
  return "";
}

// Null entries and repeated names are skipped. For A of 100 bytes on disk, B of 50 missing and A
// again, totalSize is 150, downloadSize is 50 and changedFiles holds B alone.
std::shared_ptr<SizeAnswer> AssetPackage::SizeOfBundles(const std::vector<const BundleInfo*>& bundles) {
  auto answer = std::make_shared<SizeAnswer>();
  answer->package_ = this;
  std::set<std::string> seen;
  for (const BundleInfo* b : bundles) {
    if (!b || !seen.insert(b->name).second) continue;
    answer->totalSize += b->size;
    if (simulationMode() || ValidFile(*b)) continue;
    answer->downloadSize += b->size;
    answer->changedFiles.push_back({b->name, BundleUrl(*b), b->size, b->sha256});
  }
  answer->Succeed();
  return answer;
}

std::shared_ptr<SizeAnswer> AssetPackage::SizeByAssets(const std::vector<std::string>& assets) {
  std::vector<const BundleInfo*> bundles;
  for (const auto& a : assets) bundles.push_back(active_.BundleOfAsset(a));
  return SizeOfBundles(bundles);
}

std::shared_ptr<SizeAnswer> AssetPackage::SizeByGroups(const std::vector<std::string>& groups) {
  std::vector<const BundleInfo*> bundles;
  for (const auto& name : GroupBundles(groups)) bundles.push_back(active_.FindBundle(name));
  return SizeOfBundles(bundles);
}

// Unknown groups add nothing. A bundle shared by two groups appears once, at its first place, so
// the order follows the groups as asked.
std::vector<std::string> AssetPackage::GroupBundles(const std::vector<std::string>& groups) const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& g : groups)
    if (const auto* list = active_.GroupBundles(g))
      for (const auto& b : *list)
        if (seen.insert(b).second) out.push_back(b);
  return out;
}

std::vector<std::string> AssetPackage::GroupAssets(const std::vector<std::string>& groups) const {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  for (const auto& name : GroupBundles(groups))
    if (const BundleInfo* b = active_.FindBundle(name))
      for (const auto& a : b->assets)
        if (seen.insert(a).second) out.push_back(a);
  return out;
}

bool AssetPackage::HasGroup(const std::string& group) const {
  return active_.GroupBundles(group) != nullptr;
}

bool AssetPackage::IsBundleDownloaded(const std::string& bundle) const {
  if (simulationMode()) return true;
  const BundleInfo* b = active_.FindBundle(bundle);
  return b && ValidFile(*b);
}

// Removes only downloaded copies; a built-in file stays, so the group can still count as
// downloaded afterwards. The transfer is cancelled and the open bundle unloaded before the file
// goes.
std::shared_ptr<Operation> AssetPackage::ClearGroupFiles(const std::vector<std::string>& groups) {
  for (const auto& name : GroupBundles(groups)) {
    const BundleInfo* b = active_.FindBundle(name);
    if (!b) continue;
    if (auto it = transfers_.find(b->sha256); it != transfers_.end()) Worker().Cancel(it->second.id);
    for (auto it = open_bundles_.begin(); it != open_bundles_.end();) {
      if (it->first == LocalFile(b->sha256).string()) {
        it->second.bundle->Unload(false);
        it = open_bundles_.erase(it);
      } else {
        ++it;
      }
    }
    engine::files::RemoveFile(LocalFile(b->sha256));
    std::error_code ec;
    std::filesystem::remove(LocalFile(b->sha256).string() + ".part", ec);
  }
  auto op = std::make_shared<Operation>();
  op->Succeed();
  return op;
}

void AssetPackage::ClearAll() {
  for (auto& [sha, transfer] : transfers_) Worker().Cancel(transfer.id);
  for (auto& [file, open] : open_bundles_) open.bundle->Unload(false);
  open_bundles_.clear();
  // Assets that callers still hold lose their link to the package, so a later Release does not
  // reach into the emptied maps.
  for (auto& [path, asset] : assets_) asset->package_ = nullptr;
  assets_.clear();
  worker_.reset();  // waits for the transfers to stop
  // The sets are told only once the worker is gone, and the folder is deleted after that, so no
  // old transfer can still write into it.
  for (auto& [sha, transfer] : transfers_)
    for (FileSet* set : transfer.users) set->Ended(sha, false, "cancelled");
  transfers_.clear();
  transfer_ids_.clear();
  fetches_.clear();
  engine::files::RemoveAll(options_.download_folder);
  engine::files::CreateDirectories(options_.download_folder);
  active_ = Manifest();
  active_is_downloaded_ = false;
  previous_.reset();
  // Falls back to the built-in manifest as a first start would; without one the active manifest
  // stays empty.
  if (auto builtin = ReadManifest(options_.builtin_folder / "manifest.json")) active_ = std::move(*builtin);
}

// Outside simulation mode this asks the manifest alone: an asset can be contained while its bundle
// is still to be downloaded.
bool AssetPackage::Contains(const std::string& asset) const {
  if (simulationMode())
    return SafeAssetPath(asset) && engine::files::IsFile(options_.simulation_folder / asset);
  return active_.BundleOfAsset(asset) != nullptr;
}

std::shared_ptr<engine::Object> AssetPackage::LoadSimulated(const std::string& path) {
  if (!SafeAssetPath(path)) return nullptr;
  auto bytes = engine::files::TryReadBytes(options_.simulation_folder / path);
  if (!bytes) return nullptr;
  std::string error;
  auto object = engine::DecodeBundleAsset(path, std::move(*bytes), &error);
  if (!object) engine::Log::Error("AssetPackage: " + path + ": " + error);
  return object;
}

// Each successful call adds one reference that the caller must give back with Release. Null means
// that nothing was kept and there is nothing to release.
std::shared_ptr<PackageAsset> AssetPackage::Load(const std::string& path) {
  if (auto it = assets_.find(path); it != assets_.end()) {
    ++it->second->refs_;
    return it->second;
  }
  auto asset = std::make_shared<PackageAsset>();
  asset->package_ = this;
  asset->path_ = path;
  if (simulationMode()) {
    asset->object_ = LoadSimulated(path);
  } else {
    std::filesystem::path file;
    std::string bundle_name;
    if (const BundleInfo* b = active_.BundleOfAsset(path)) {
      file = FileOf(*b);
      bundle_name = b->name;
    }
    // Until the new revision's bundle has arrived, the asset is served from the previous
    // revision's file, if that is still on disk.
    if (file.empty() && previous_)
      if (const BundleInfo* b = previous_->BundleOfAsset(path)) file = FileOf(*b);
    if (file.empty()) return nullptr;
    auto& open = open_bundles_[file.string()];
    if (!open.bundle) {
      std::string error;
      open.bundle = engine::AssetBundle::LoadFromFile(file, &error);
      if (!open.bundle) {
        open_bundles_.erase(file.string());
        engine::Log::Error("AssetPackage: " + error + "; the file is deleted");
        std::error_code ec;
        // Only a downloaded file is removed: "files/x.bundle" under the download folder has that
        // folder as its grandparent, and a built-in file does not.
        if (file.parent_path().parent_path() == options_.download_folder) std::filesystem::remove(file, ec);
        if (onBundleBroken && !bundle_name.empty()) onBundleBroken(bundle_name);
        return nullptr;
      }
    }
    asset->object_ = open.bundle->LoadAsset(path);
    if (!asset->object_) {
      // A bundle opened just for this failed load is closed again; one that other assets use stays
      // open.
      if (open.users == 0) {
        open.bundle->Unload(false);
        open_bundles_.erase(file.string());
      }
      return nullptr;
    }
    // Counts loaded assets, not references: a repeated load returns from the top of the function
    // and leaves this alone.
    ++open.users;
    asset->bundle_file_ = file.string();
  }
  if (!asset->object_) return nullptr;
  asset->refs_ = 1;
  assets_[path] = asset;
  return asset;
}

// The load itself happens here and now; only the callback waits for the next Pump, so it never
// runs inside this call. It gets null when the load failed.
void AssetPackage::LoadAsync(const std::string& path,
                             std::function<void(std::shared_ptr<PackageAsset>)> done) {
  auto asset = Load(path);
  pending_.push_back([asset, done = std::move(done)] {
    if (done) done(asset);
  });
}

void AssetPackage::Drop(PackageAsset& asset) {
  // Holds the asset while its map entry is erased, since that entry may be the last owner and the
  // lines below still use it.
  auto keep = assets_[asset.path_];
  assets_.erase(asset.path_);
  asset.object_.reset();
  if (asset.bundle_file_.empty()) return;
  auto it = open_bundles_.find(asset.bundle_file_);
  // The entry can be gone already, as ClearGroupFiles erases it. Otherwise the bundle closes with
  // its last loaded asset.
  if (it != open_bundles_.end() && --it->second.users <= 0) {
    it->second.bundle->Unload(false);
    open_bundles_.erase(it);
  }
}

// Gives one entry of a set its file: complete at once when it is on disk, failed when offline,
// else running on a transfer. Transfers are keyed by hash, so two sets that want the same file
// share one download.
void AssetPackage::Acquire(FileSet* set, FileSet::Entry& entry) {
  if (std::none_of(sets_.begin(), sets_.end(), [&](const auto& w) { return w.lock().get() == set; }))
    sets_.push_back(set->weak_from_this());
  const BundleInfo info{entry.file.bundle, entry.file.size, entry.file.sha256, {}};
  // A manifest skips the disk check and goes to the incoming folder, where Activate's caller can
  // pick it up before it becomes current.
  if (!entry.file.manifest && ValidFile(info)) {
    entry.state = FileSet::Entry::State::Complete;
    entry.downloaded = entry.file.size;
    return;
  }
  if (offline_) {
    entry.state = FileSet::Entry::State::Failed;
    entry.error = "offline";
    return;
  }
  entry.state = FileSet::Entry::State::Running;
  auto it = transfers_.find(entry.file.sha256);
  if (it == transfers_.end()) {
    const auto target =
        entry.file.manifest ? IncomingFolder() / entry.file.sha256 : LocalFile(entry.file.sha256);
    Transfer t;
    t.sha256 = entry.file.sha256;
    t.id = Worker().StartFile(entry.file.url, target, entry.file.size, entry.file.sha256);
    transfer_ids_[t.id] = entry.file.sha256;
    it = transfers_.emplace(entry.file.sha256, std::move(t)).first;
  } else if (!set->paused()) {
    // The shared transfer may be paused by its other users; a set that is not paused needs it
    // running.
    Worker().Resume(it->second.id);
  }
  // A set that joins late starts from the bytes already there, not from 0.
  entry.downloaded = it->second.bytes;
  if (std::find(it->second.users.begin(), it->second.users.end(), set) == it->second.users.end())
    it->second.users.push_back(set);
  if (set->paused()) PauseFile(set, entry.file.sha256);
}

// One paused set must not stop a file that another still wants, so the transfer pauses only when
// all its users are paused. To resume, one is enough.
void AssetPackage::PauseFile(FileSet*, const std::string& sha256) {
  auto it = transfers_.find(sha256);
  if (it == transfers_.end()) return;
  const bool all_paused =
      std::all_of(it->second.users.begin(), it->second.users.end(), [](FileSet* s) { return s->paused(); });
  if (all_paused) Worker().Pause(it->second.id);
}

void AssetPackage::ResumeFile(FileSet*, const std::string& sha256) {
  auto it = transfers_.find(sha256);
  if (it != transfers_.end()) Worker().Resume(it->second.id);
}

// Transfers hold plain pointers to their sets, so a set must be taken out before it is destroyed.
void AssetPackage::Forget(FileSet* set) {
  for (auto& [sha, t] : transfers_) std::erase(t.users, set);
}

void AssetPackage::Pump() {
  // The queue is emptied before its tasks run, so a LoadAsync made by one of them waits for the
  // next Pump and does not disturb this loop.
  auto pending = std::exchange(pending_, {});
  for (auto& task : pending) task();
  if (!worker_) return;
  // Under the virtual clock a frame waits for the transfers asked for before it, so that a run gives
  // the same reports in the same frames.
  if (engine::World* world = engine::World::Current(); world && world->clock().is_virtual())
    if (!worker_->WaitIdle(std::chrono::seconds(120)))
      engine::Log::Error("AssetPackage: transfers still running after 120 s");
  std::set<FileSet*> advanced;
  for (auto& event : worker_->Drain()) {
    if (auto fetch = fetches_.find(event.id); fetch != fetches_.end()) {
      if (event.kind != TransferEvent::Kind::Finished) continue;
      // The entry is erased before the callback runs, which leaves the callback free to start
      // another fetch.
      auto done = std::move(fetch->second.done);
      fetches_.erase(fetch);
      done(event);
      continue;
    }
    auto id = transfer_ids_.find(event.id);
    if (id == transfer_ids_.end()) continue;
    auto it = transfers_.find(id->second);
    if (it == transfers_.end() || it->second.id != event.id) continue;
    const std::string sha = it->first;
    if (event.kind == TransferEvent::Kind::Progress) {
      it->second.bytes = event.bytes;
      for (FileSet* set : it->second.users) {
        set->Advanced(sha, event.bytes);
        advanced.insert(set);
      }
      continue;
    }
    // The users are copied and the transfer forgotten before the sets are told, so a set that asks
    // for the file again from Ended gets a new transfer instead of the finished one.
    std::vector<FileSet*> users = it->second.users;
    transfers_.erase(it);
    transfer_ids_.erase(id);
    for (FileSet* set : users) {
      set->Ended(sha, event.ok, event.error);
      advanced.insert(set);
    }
  }
  // Progress is reported once per set and Pump, however many events came in. The raw pointers in
  // advanced are only compared; the call goes through the locked weak pointer, so a set destroyed
  // meanwhile is passed over.
  for (auto& weak : sets_) {
    auto set = weak.lock();
    if (set && advanced.contains(set.get())) set->onProgress.InvokeLogged("FileSet.onProgress", set->progress());
  }
  std::erase_if(sets_, [](const auto& w) { return w.expired(); });
}

}  // namespace tabla::content
