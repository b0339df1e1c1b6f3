// AssetPackage: the versioned asset bundles of the content, their download and their loading.
//
// Storage, under the persistent data folder's "Bundles": manifest.json (the active manifest),
// previous.json (the one before it), files/<sha256>.bundle (verified bundles; <file>.part while
// downloading), incoming/ (a manifest being fetched) and the scripts' DownloadStatus.txt. The build's
// own content lies in the streaming folder's "Bundles": manifest.json and files/. Formats: manifest.h.
//
// Initialize loads the active manifest (the downloaded one, else the built-in one, else none) and
// deletes the files that neither it nor the previous manifest names. A bundle is valid when its
// digest-named file is present with the manifest's size, downloaded or built in (the digest was
// checked when it arrived). An asset whose bundle is missing loads from the previous manifest's
// bundle when that one is present, so a re-check while the game runs never breaks loads. A bundle
// that does not open is deleted and reported to onBundleBroken.
//
// The update check fetches version.json and its signature from the download URL and accepts them
// only when the signature verifies against the setting content.publicKey (an empty key fails every
// check); any revision other than the active one (an older one too) is then downloaded: the
// manifest named there, with the digest given there, becomes the active manifest. Until then the
// old content stays.
//
// Size queries are answered from the manifest and the local files at once, also offline. In
// offline mode checks fail with "offline" and downloads fail at once.
//
// Simulation mode (setting content.simulation, with content.folder): the assets are the files of the
// content folder by project path, every bundle counts as downloaded and nothing is fetched.
//
// Loads: one handle per path with a reference count; the bundle stays open while one of its assets
// is held. Main thread only; Pump() (once per frame) delivers what the transfers report; under the
// virtual clock it first waits for every transfer asked for before it (lockstep, as web requests).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/package/manifest.h"
#include "content/package/package_ops.h"
#include "content/package/transfer_worker.h"
#include "engine/scene/object.h"

namespace engine {
class AssetBundle;
}

namespace tabla::content {

class PackageAsset {
 public:
  const std::string& path() const { return path_; }
  engine::Object* object() const { return object_.get(); }
  const std::shared_ptr<engine::Object>& shared() const { return object_; }
  int refCount() const { return refs_; }
  // One reference less; the asset goes when none is left.
  void Release();

 private:
  friend class AssetPackage;
  AssetPackage* package_ = nullptr;
  std::string path_;
  std::string bundle_file_;
  std::shared_ptr<engine::Object> object_;
  int refs_ = 0;
};

struct PackageOptions {
  std::filesystem::path download_folder;    // ".../Bundles"
  std::filesystem::path builtin_folder;     // "<streaming>/Bundles"
  std::filesystem::path simulation_folder;  // empty: not in simulation mode
  std::string public_key;                   // base64 Ed25519
  TransferOptions transfers;
};

class AssetPackage {
 public:
  explicit AssetPackage(PackageOptions options);
  ~AssetPackage();
  AssetPackage(const AssetPackage&) = delete;
  AssetPackage& operator=(const AssetPackage&) = delete;

  // The package of the running host (made from the settings on first use) and its replacement.
  static AssetPackage& Get();
  static void Reset(std::unique_ptr<AssetPackage> package = nullptr);
  static PackageOptions OptionsFromSettings();

  std::shared_ptr<Operation> Initialize();
  bool initialized() const { return initialized_; }
  void SetDownloadURL(std::string url);
  const std::string& GetDownloadURL() const { return url_; }
  const std::filesystem::path& downloadFolder() const { return options_.download_folder; }
  void SetOfflineMode(bool offline) { offline_ = offline; }
  bool offline() const { return offline_; }
  bool simulationMode() const { return !options_.simulation_folder.empty(); }
  const std::filesystem::path& simulationFolder() const { return options_.simulation_folder; }

  std::shared_ptr<UpdateCheck> UpdateVersion();
  std::shared_ptr<SizeAnswer> SizeByAssets(const std::vector<std::string>& assets);
  std::shared_ptr<SizeAnswer> SizeByGroups(const std::vector<std::string>& groups);
  double TotalBandwidth() const;

  std::vector<std::string> GroupAssets(const std::vector<std::string>& groups) const;
  std::vector<std::string> GroupBundles(const std::vector<std::string>& groups) const;
  bool HasGroup(const std::string& group) const;
  bool IsBundleDownloaded(const std::string& bundle) const;
  // Deletes the downloaded files of the groups' bundles (their transfers are cancelled).
  std::shared_ptr<Operation> ClearGroupFiles(const std::vector<std::string>& groups);
  // Cancels every transfer, forgets open bundles and loads, deletes the download folder's content and
  // falls back to the built-in manifest.
  void ClearAll();
  bool Contains(const std::string& asset) const;

  // One reference more on the path's asset, or null (nothing held) when it cannot be loaded.
  std::shared_ptr<PackageAsset> Load(const std::string& path);
  // As Load; `done` runs in the next Pump.
  void LoadAsync(const std::string& path, std::function<void(std::shared_ptr<PackageAsset>)> done);

  void Pump();

  const Manifest& manifest() const { return active_; }
  std::function<void(const std::string& bundle)> onBundleBroken;

  // Used by the operations.
  void Acquire(FileSet* set, FileSet::Entry& entry);
  void PauseFile(FileSet* set, const std::string& sha256);
  void ResumeFile(FileSet* set, const std::string& sha256);
  void Forget(FileSet* set);
  std::string Activate(const std::string& version_text, const std::filesystem::path& manifest_file);
  std::filesystem::path FileOf(const BundleInfo& bundle) const;
  std::filesystem::path IncomingFolder() const { return options_.download_folder / "incoming"; }
  std::string JoinUrl(const std::string& name) const;
  void Drop(PackageAsset& asset);

 private:
  struct Transfer {
    int id = 0;
    std::string sha256;
    std::int64_t bytes = 0;
    std::vector<FileSet*> users;
  };
  struct MemoryFetch {
    std::function<void(const TransferEvent&)> done;
  };
  struct OpenBundle {
    std::shared_ptr<engine::AssetBundle> bundle;
    int users = 0;
  };

  std::filesystem::path LocalFile(const std::string& sha256) const;
  std::filesystem::path BuiltinFile(const std::string& sha256) const;
  bool ValidFile(const BundleInfo& bundle) const;
  void DeleteUnnamedFiles();
  void Fetch(const std::string& url, std::size_t max_bytes, std::function<void(const TransferEvent&)> done);
  std::shared_ptr<SizeAnswer> SizeOfBundles(const std::vector<const BundleInfo*>& bundles);
  std::string BundleUrl(const BundleInfo& bundle) const;
  std::shared_ptr<engine::Object> LoadSimulated(const std::string& path);
  TransferWorker& Worker();

  PackageOptions options_;
  std::string local_files_, builtin_files_;  // ".../files/"
  bool initialized_ = false;
  bool offline_ = false;
  std::string url_;
  Manifest active_;
  bool active_is_downloaded_ = false;
  std::optional<Manifest> previous_;
  std::unique_ptr<TransferWorker> worker_;
  std::map<std::string, Transfer> transfers_;          // by sha256
  std::unordered_map<int, std::string> transfer_ids_;  // worker id -> sha256
  std::map<int, MemoryFetch> fetches_;
  std::map<std::string, std::shared_ptr<PackageAsset>> assets_;
  std::map<std::string, OpenBundle> open_bundles_;  // by file
  std::vector<std::function<void()>> pending_;
  std::vector<std::weak_ptr<FileSet>> sets_;
};

}  // namespace tabla::content
