/*
 * Connects the content layer to the core and the engine. The four link classes hold no state of
 * their own: each forwards a core call to the matching content class, and UpdateLink also
 * short-cuts the update steps in simulation mode. RegisterContentTypes makes the components and
 * the group asset known to the type registry, and InstallContentLinks puts the links in place of
 * the core's defaults.
 */
#include "content/content_setup.h"

#include <memory>

#include "content/asset_manager.h"
#include "content/group_info.h"
#include "content/resources/resource_manager.h"
#include "content/update/local_hotfix.h"
#include "content/update/update_manager.h"
#include "content/version_manager.h"
#include "core/links/content_links.h"
#include "engine/scene/type_registry.h"

namespace tabla {
namespace {

class PackageLink final : public VersionManagerLink {
 public:
  engine::Routine Init() override { return VersionManager::Init(); }
  bool Contains(const std::string& path) override { return VersionManager::Contains(path); }
  std::optional<std::string> LoadTextAsset(const std::string& path) override {
    // ReadTextAsset is used because its answer is optional, so the core can tell a missing text
    // from an empty one.
    return VersionManager::ReadTextAsset(path);
  }
  void ClearDownloadData() override { VersionManager::ClearDownloadData(); }
  void HandleAutoDownload() override { VersionManager::HandleAutoDownload(); }
  // Gives the address of the static delegate itself, not a copy, so listeners the core adds are
  // the ones VersionManager holds.
  CorvanaDelegates::ObjectDelegate* InitCallBack() override { return &VersionManager::InitCallBack; }
};

class UpdateLink final : public UpdateManagerLink {
 public:
  engine::Routine RequestVersionInfo(bool showProgress) override {
    // The caller still gets a routine it can run, one that ends without a request.
    if (content::AssetPackage::Get().simulationMode()) return Nothing();
    return UpdateManager::RequestVersionInfo(showProgress);
  }
  engine::Routine HotUpdateHandle(std::function<void()> finishFunc) override {
    // The content folder is the content: there is nothing to check or fetch.
    if (content::AssetPackage::Get().simulationMode()) return FinishAtOnce(std::move(finishFunc));
    return UpdateManager::Instance()->HotUpdateHandle(std::move(finishFunc));
  }
  void SkipHotUpdate() override { UpdateManager::Instance()->SkipHotUpdate(); }

 private:
  static engine::Routine Nothing() { co_return; }
  static engine::Routine FinishAtOnce(std::function<void()> finish) {
    // The callback is stored before it is called, so code it runs already finds updateFinish set.
    // An empty callback is stored too but not called.
    UpdateManager::Instance()->updateFinish = finish;
    if (finish) finish();
    co_return;
  }
};

class HotfixLink final : public LocalHotfixLink {
 public:
  bool isLocalHotfix() override { return LocalHotfix::isLocalHotfix; }
  std::string HotUpdateUrl() override { return LocalHotfix::HotUpdateInfoUrl(); }
};

class ResourcesLink final : public ResourceManagerLink {
 public:
  void Update() override { ResourceManager::Update(); }
  CorvanaDelegates::ObjectDelegate* InitCallBack() override { return &ResourceManager::InitCallBack; }
  std::string GetRealAssetPath(const std::string& path) override {
    return ResourceManager::GetRealAssetPath(path);
  }
};

}  // namespace

void RegisterContentTypes() {
  // A repeated call does nothing, so the types are registered once per process.
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddComponent<VersionManager>()
      .Field("maxRetryTimes", &VersionManager::maxRetryTimes)
      .Message("Network", &VersionManager::Network)
      .Message("ContentDump", &VersionManager::ContentDump);
  engine::TypeRegistry::AddComponent<DestroyBehaviour>().Field("assetPath", &DestroyBehaviour::assetPath);
  RegisterGroupInfoType();
}

void InstallContentLinks() {
  VersionManagerLink::Install(std::make_shared<PackageLink>());
  UpdateManagerLink::Install(std::make_shared<UpdateLink>());
  LocalHotfixLink::Install(std::make_shared<HotfixLink>());
  ResourceManagerLink::Install(std::make_shared<ResourcesLink>());
}

}  // namespace tabla
