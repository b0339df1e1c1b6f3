// ResourceManager: the older loading layer. Built-in resources are loaded by path without extension
// ("UI/Reservation/Prefab/Loading"), with "@@<app>" variants in debug builds; assets of the
// self-described bundles of the bundle map (corvana_assetbundle_config.h) are loaded by full path.
//
// Bundle road: a bundle is opened when one of its assets is first asked for; its dependencies (the
// manifest's, depth first) are opened before it with all their assets and stay open; the bundle's
// assets listed by the map are taken out into `loadedAssets`; a bundle that is not a base bundle is
// then queued and unloaded (keeping the objects taken out) by the next Update. Later loads of those
// assets come from `loadedAssets`. A loaded template always gives a new active instance (relabelled);
// every finished load is announced on InitCallBack(path, result).
//
// Failures: an asset the map does not list, or a bundle found in neither bundle folder, gives an error
// log and null, and no bundle is opened, kept or queued; a dependency cycle is logged and the repeated
// bundle skipped. LoadTextAssetBundle never fails outward.
//
// All state is static (the object from getInstance() carries none). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/base/corvana_delegates.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/texture.h"
#include "engine/bundle/asset_bundle.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tabla {

class ResourceManager {
 public:
  static ResourceManager* getInstance();

  static inline CorvanaDelegates::ObjectDelegate InitCallBack;
  static inline std::string appName;
  static inline std::map<std::string, std::shared_ptr<engine::Object>> loadedAssets;
  static inline std::map<std::string, std::shared_ptr<engine::AssetBundle>> loadedAssetbundles;
  static inline std::vector<std::shared_ptr<engine::AssetBundle>> unloadAssetbundles;

  // Built-in resources.
  static std::string GetRealAssetPath(const std::string& path);
  // The built-in resource at GetRealAssetPath(path), of any kind, or null.
  static std::shared_ptr<engine::Object> ResourcesLoad(const std::string& path);
  static std::shared_ptr<engine::Template> Load(const std::string& path);
  static std::string LoadTextAsset(const std::string& path);
  // The built-in texture as JPG at quality 100; nullopt when there is none.
  static std::optional<std::vector<uint8_t>> LoadTexture2D(const std::string& path);
  static engine::GameObject* LoadAndInstance(const std::string& path);
  static engine::GameObject* LoadAndInstance(const std::string& path, const std::string& name,
                                             engine::Transform* parent);
  static engine::GameObject* LoadAndInstance(const std::string& path, const std::string& name,
                                             engine::GameObject* parent);
  static engine::GameObject* InstanceGameObject(const engine::Template* prefab, const std::string& name,
                                                engine::Transform* parent);
  static engine::AudioClip* LoadAudio(const std::string& path, bool isAB);

  // Bundles.
  static engine::Object* LoadAsync(const std::string& name, const std::string& typeStr = "");
  static engine::GameObject* LoadAndInstanceInBundle(const std::string& path);
  static engine::GameObject* LoadAndInstanceInBundle(const std::string& path, const std::string& name);
  static engine::GameObject* LoadAndInstanceInBundle(const std::string& path, const std::string& name,
                                                     engine::Transform* parent);
  static engine::Texture2D* LoadTexture(const std::string& path);
  static std::string LoadTextAssetBundle(const std::string& filePath, const std::string& textassetName);

  static void UnloadAssetbundles();
  static void Update() { UnloadAssetbundles(); }
  static void OnRelease();
  static void GCPrefab();
  static void GCPrefab(const std::string& name);

  // The steps of a bundle load (public for the tests of their edge cases).
  static bool AsyncLoadCoroutine(const std::string& bundle);
  static void LoadBase(const std::string& bundle);
  static void LoadABAssets(const std::string& bundle, engine::AssetBundle& loaded);
  static engine::Object* LoadAssetFinish(const std::string& path,
                                         const std::shared_ptr<engine::Object>& object);

  // The first use of the type: in debug builds a missing channel record shows "VFileNotFound"
  // (both buttons quit), else appName is the channel's AppName in lower case without blanks.
  static void StaticStart();
  // Forgets everything, as in a new process (tests).
  static void ResetState();

 private:
  static void EnsureStarted();
  static void LoadBase(const std::string& bundle, std::set<std::string>& visiting);
  static void UnloadBase(const std::string& bundle);
  static std::shared_ptr<engine::AssetBundle> OpenBundle(const std::string& bundle);
  static engine::Routine GCRoutine();
  static engine::Routine GCRoutine(std::string name);

  static inline bool started_ = false;
};

}  // namespace tabla
