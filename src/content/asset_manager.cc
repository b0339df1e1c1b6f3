/*
 * Keeps one counted package reference per template path and gives instances' references back. The
 * first load leaves the count at 1 and a second makes it 2; ReleaseAsset then takes it from 2 to
 * 1, and the next call starts the timer instead. Update must run each frame for that wait to end.
 */
#include "content/asset_manager.h"

#include "core/base/logger.h"
#include "engine/scene/time.h"

namespace tabla {

std::shared_ptr<content::PackageAsset> AssetManager::LoadAsset(const std::string& path, AssetKind kind) {
  auto asset = content::AssetPackage::Get().Load(path);
  if (!asset) return nullptr;
  if (kind != AssetKind::Template) {
    cachedAsset.push_back(asset);
    return asset;
  }
  auto it = assetReferences.find(path);
  if (it == assetReferences.end()) {
    assetReferences[path] = asset;
  } else if (it->second != asset) {
    it->second = asset;
    Logger::Error("AssetManager.LoadAsset: assetReferences already contains key " + path);
  }
  // The package has already counted this load, so the waiting reference is given back: the count
  // goes 1, 2, 1.
  if (IsDelayedUnloadTimerActive(path)) {
    CancelDelayedUnloadTimer(path);
    asset->Release();
  }
  return asset;
}

void AssetManager::ReleaseAsset(const std::string& assetPath) {
  auto it = assetReferences.find(assetPath);
  if (it == assetReferences.end()) return;
  if (it->second->refCount() > 1) {
    it->second->Release();
    return;
  }
  StartDelayedUnloadTimer(assetPath);
}

void AssetManager::ReleaseCachedAssets() {
  for (auto& asset : cachedAsset) asset->Release();
  cachedAsset.clear();
}

void AssetManager::Update() {
  const float delta = engine::Time::deltaTime();
  // A copy is walked because the loop erases from the map. A timer that drops to -0.01 in this
  // call is released in the next.
  const auto timers = delayedUnloadTimers;
  for (const auto& [path, left] : timers) {
    if (left > 0) {
      delayedUnloadTimers[path] = left - delta;
    } else {
      ReleaseAndUnloadAsset(path);
      delayedUnloadTimers.erase(path);
    }
  }
}

void AssetManager::ReleaseAndUnloadAsset(const std::string& path) {
  auto it = assetReferences.find(path);
  if (it == assetReferences.end()) return;
  auto asset = std::move(it->second);
  assetReferences.erase(it);
  asset->Release();
}

void DestroyBehaviour::OnDestroy() {
  AssetManager::Instance()->ReleaseAsset(assetPath);
}

}  // namespace tabla
