// VersionManager: the host's layer over the asset package, here in the package's simulation mode:
// the assets are the files of a content folder laid out by their project paths ("Assets/..."), and
// everything counts as downloaded. The folder is the setting "content.folder" (relative to the app
// folder; default "content").
//
// Contains(path) is true for a file at that project path; paths that climb out of the folder ("..",
// absolute, a NUL byte) are never listed. LoadTextAsset gives the bytes of a listed text asset
// (anything but templates, data assets, images and sounds). ClearDownloadData empties the download
// folder "Bundles" in the persistent data folder. Init and HandleAutoDownload have nothing to do.
//
// Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/base/corvana_delegates.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class GameObject;
class Object;
}  // namespace engine

namespace tabla {

class VersionManager final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("VersionManager")

  static inline CorvanaDelegates::ObjectDelegate InitCallBack;

  static engine::Routine Init();
  static bool Contains(const std::string& assetPath);
  static std::optional<std::string> LoadTextAsset(const std::string& assetPath);
  static void ClearDownloadData();
  static void HandleAutoDownload() {}

  // Data assets and animation clips (version_manager_data.cc). A cached load stays until
  // ReleaseCachedAssets; an unlisted path, or one that is no data asset, gives null with an error log.
  static engine::Object* CachedLoad(const std::string& path);
  template <class T>
  static T* LoadScriptableObject(const std::string& path) {
    return dynamic_cast<T*>(CachedLoad(path));
  }
  // Empties the animation-config cache, then releases the cached loads.
  static void ReleaseCachedAssets();
  // Plays the object's clip `animationKey`, adding it from `animationPath` first when the object's
  // animation has no clip of that name; with ignoreTimeScale it moves in real time while the game
  // time stands still (RealTimeAnimation, its time back to 0).
  static void PlayAnimation(engine::GameObject* obj, const std::string& animationKey, const std::string& animationPath,
                            bool ignoreTimeScale);

  static std::filesystem::path ContentFolder();
  static constexpr const char* kContentFolderSetting = "content.folder";

 private:
  // The file of a project path, or nullopt for a path that would leave the folder.
  static std::optional<std::filesystem::path> FileOf(const std::string& assetPath);
};

}  // namespace tabla
