// What the host core calls of the content layer (version check, asset package, resource manager).
// Each link's defaults are the behaviour while the content layer is absent: no assets, an update
// phase that finishes at once, no local hot fix.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/base/corvana_delegates.h"
#include "core/base/link.h"
#include "engine/scene/routine.h"

namespace tabla {

// VersionManager: the asset package.
class VersionManagerLink : public Link<VersionManagerLink> {
 public:
  // Init(): starts the package; the start-up state waits for the routine. Default: ends at once.
  virtual engine::Routine Init();
  // The package lists an asset at this full project path ("Assets/Scripts_lua/Main.lua").
  virtual bool Contains(const std::string& path);
  // The bytes of the text asset at `path`, loaded at once and released; nullopt when the path is not
  // listed, the load fails or the asset is not a text asset.
  virtual std::optional<std::string> LoadTextAsset(const std::string& path);
  // Deletes the downloaded bundle data (the start-up wipe).
  virtual void ClearDownloadData() {}
  // Starts the automatic group downloads (the run state).
  virtual void HandleAutoDownload() {}
  // The static VersionManager.InitCallBack, or null.
  virtual CorvanaDelegates::ObjectDelegate* InitCallBack() { return nullptr; }
};

// UpdateManager: the update phase.
class UpdateManagerLink : public Link<UpdateManagerLink> {
 public:
  // RequestVersionInfo(showProgress): one version request. Default: ends at once.
  virtual engine::Routine RequestVersionInfo(bool showProgress);
  // HotUpdateHandle(finishFunc): the whole update phase; calls finishFunc when it ends. Default:
  // finishes at once.
  virtual engine::Routine HotUpdateHandle(std::function<void()> finishFunc);
  // Ends the update phase without updating.
  virtual void SkipHotUpdate() {}
};

// LocalHotfix: the development switch.
class LocalHotfixLink : public Link<LocalHotfixLink> {
 public:
  virtual bool isLocalHotfix() { return false; }
  // The development server's version-information URL (read while the switch is on).
  virtual std::string HotUpdateUrl() { return {}; }
};

// ResourceManager: built-in resources and self-described bundles.
class ResourceManagerLink : public Link<ResourceManagerLink> {
 public:
  // Called by the root every frame.
  virtual void Update() {}
  // The static ResourceManager.InitCallBack, or null.
  virtual CorvanaDelegates::ObjectDelegate* InitCallBack() { return nullptr; }
  // The path of a built-in resource's debug variant for this application when there is one, else
  // the path itself.
  virtual std::string GetRealAssetPath(const std::string& path) { return path; }
};

}  // namespace tabla
