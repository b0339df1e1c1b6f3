// AssetManager: how long the host keeps what it loads from the asset package. Templates (loads of the
// base object type) have one entry per path holding a package reference; when the last instance
// made from one is destroyed its reference waits 30 s of game time (frozen while the time scale is
// 0) before it is released, and a load during the wait takes it over. Every other load is kept in a
// list until ReleaseCachedAssets releases them all.
//
// DestroyBehaviour is the component on every instance made by VersionManager.LoadAndInstance; its
// destruction releases the template.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/package/asset_package.h"
#include "core/base/singleton.h"
#include "engine/scene/component.h"

namespace tabla {

enum class AssetKind { Template, Other };

class AssetManager : public Singleton<AssetManager> {
 public:
  static constexpr float delayedUnloadTime = 30.0f;

  std::map<std::string, std::shared_ptr<content::PackageAsset>> assetReferences;
  std::vector<std::shared_ptr<content::PackageAsset>> cachedAsset;
  std::map<std::string, float> delayedUnloadTimers;

  // Null when the package cannot load the path (nothing is kept then).
  std::shared_ptr<content::PackageAsset> LoadAsset(const std::string& path, AssetKind kind);
  void ReleaseAsset(const std::string& assetPath);
  void ReleaseCachedAssets();
  void Update();
  void StartDelayedUnloadTimer(const std::string& path) { delayedUnloadTimers[path] = delayedUnloadTime; }
  bool IsDelayedUnloadTimerActive(const std::string& path) const {
    return delayedUnloadTimers.contains(path);
  }
  void CancelDelayedUnloadTimer(const std::string& path) { delayedUnloadTimers.erase(path); }
  void ReleaseAndUnloadAsset(const std::string& path);
};

class DestroyBehaviour final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("DestroyBehaviour")
  std::string assetPath;

 protected:
  void OnDestroy() override;
};

}  // namespace tabla
