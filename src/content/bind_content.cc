/*
 * Publishes the content API to Lua: BindContent puts one Binder on the state, BindResources adds
 * the resource classes and BindVersionManager the rest. Calls go straight to VersionManager's
 * static functions. Those that are routines in C++ cannot be awaited by a script as they stand, so
 * Started runs them on the VersionManager component and returns a ContentRoutine, whose isDone the
 * script can read.
 */
#include "content/bind_content.h"

#include "content/resources/bind_resources.h"
#include "content/routine_tracking.h"
#include "content/version_manager.h"
#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using V = VersionManager;
using engine::Transform;
using Callback = V::StatusCallback;

// Routines the scripts start run on the component and hand back a handle to wait on.
ContentRoutine Started(engine::Routine routine, const char* label) {
  // The handle is made first because Tracked needs its flag. The script gets the handle back
  // without waiting for the routine to end.
  ContentRoutine handle;
  V::Instance()->StartCoroutine(Tracked(std::move(routine), handle.flag()), label);
  return handle;
}

// The strings are the names scripts use, so changing one breaks its callers even when the C++ side
// still builds. They need not match the C++ names: GetPreloadResDownloadSize calls
// StartPreloadResDownloadSize, while the property preloadResDownloadSize reads
// PreloadResDownloadSize.
void BindVersionManager(lua::Binder& bind) {
  bind.Class<ContentRoutine>("ContentRoutine").Property<&ContentRoutine::isDone>("isDone");
  // Scripts can read the three results but not assign them.
  bind.Class<PreloadSize>("PreloadSize")
      .Field<&PreloadSize::status>("status", lua::ReadOnly)
      .Field<&PreloadSize::downloadSize>("downloadSize", lua::ReadOnly)
      .Field<&PreloadSize::totalSize>("totalSize", lua::ReadOnly);
  bind.DelegateType<void(float)>("VersionManager.DownloadHandler");
  // A plain function is bound by its address. A lambda stands where an address is not enough: to
  // choose among overloads, to fill in a default argument, which a function pointer does not
  // carry, or to wrap a routine in Started. The Instance lambda asks for the instance at each
  // read, so nothing is captured at binding time.
  bind.Class<V>("VersionManager")
      .StaticProperty<[] { return V::Instance(); }>("Instance")
      .StaticProperty<[] { return std::string(V::GroupConfigPath); }>("GroupConfigPath")
      .StaticField<&V::maxDownloadGroup>("maxDownloadGroup")
      .StaticField<&V::InitCallBack>("InitCallBack")
      .StaticProperty<&V::PreloadResDownloadSize>("preloadResDownloadSize")
      .StaticMethod<[] { return Started(V::Init(), "VersionManager.Init"); }>("Init")
      .StaticMethod<&V::SetDownloadURL>("SetDownloadURL")
      .StaticMethod<&V::GetDownloadURL>("GetDownloadURL")
      .StaticMethod<&V::GetDownloadDataPath>("GetDownloadDataPath")
      .StaticMethod<&V::SetOfflineMode>("SetOfflineMode")
      .StaticMethod<[](Callback c) { return V::UpdateVersionAsync(std::move(c)); }>("UpdateVersionAsync")
      .StaticMethod<[](Callback c) {
        // The callback is moved into the routine, which owns it from then on; the script's own
        // result is the handle.
        return Started(V::CheckUpdateVersionWithProgress(std::move(c)),
                       "VersionManager.CheckUpdateVersionWithProgress");
      }>("CheckUpdateVersionWithProgress")
      .StaticMethod<[](Callback c) {
        return Started(V::CheckUpdateGroupConfig(std::move(c)), "VersionManager.CheckUpdateGroupConfig");
      }>("CheckUpdateGroupConfig")
      .StaticMethod<&V::InitDownloadStatus>("InitDownloadStatus")
      .StaticMethod<&V::RefreshDownloadStatus>("RefreshDownloadStatus")
      .StaticMethod<&V::InitDownloadStatusAndCallBack>("InitDownloadStatusAndCallBack")
      .StaticMethod<&V::CheckHotUpdateStateInRunTime>("CheckHotUpdateStateInRunTime")
      .StaticMethod<&V::UpdateManifestCallback>("UpdateManifestCallback")
      .StaticMethod<&V::HasGroup>("HasGroup")
      .StaticMethod<&V::IsAutoDownloadGroup>("IsAutoDownloadGroup")
      .StaticMethod<&V::IsPackageInnerGroup>("IsPackageInnerGroup")
      .StaticMethod<&V::Download>("Download")
      .StaticMethod<&V::HandleAutoDownload>("HandleAutoDownload")
      .StaticMethod<&V::StopDownload>("StopDownload")
      .StaticMethod<&V::PauseDownload>("PauseDownload")
      .StaticMethod<&V::ResumeDownload>("ResumeDownload")
      .StaticMethod<&V::GetDownloadProgress>("GetDownloadProgress")
      .StaticMethod<&V::IsDownloaded>("IsDownloaded")
      .StaticMethod<&V::IsDownloading>("IsDownloading")
      .StaticMethod<&V::GetDownloadSize>("GetDownloadSize")
      .StaticMethod<&V::GetRealDownloadProgress>("GetRealDownloadProgress")
      .StaticMethod<&V::StartPreloadResDownloadSize>("GetPreloadResDownloadSize")
      .StaticMethod<&V::ClearResByGroupNames>("ClearResByGroupNames")
      .StaticMethod<&V::ClearDownloadData>("ClearDownloadData")
      .StaticMethod<&V::Contains>("Contains")
      .StaticMethod<&V::GetDownloadData>("GetDownloadData")
      .StaticMethod<&V::SaveDownloadData>("SaveDownloadData")
      .StaticMethod<&V::LoadTextAsset>("LoadTextAsset")
      .StaticMethod<[](const std::string& path) {
        // The string serves as a raw byte buffer. Copying by range keeps zero bytes, and a char of
        // -1 arrives as 255; an empty string gives an empty list.
        const std::string bytes = V::LoadBytes(path);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
      }>("LoadBytes")
      .StaticMethod<&V::LoadTexture>("LoadTexture")
      .StaticMethod<&V::LoadUITexture>("LoadUITexture")
      .StaticMethod<&V::LoadAudioClip>("LoadAudioClip")
      .StaticMethod<[](const std::string& p) { return V::LoadAndInstance(p); },
                    [](const std::string& p, Transform* parent) { return V::LoadAndInstance(p, parent); },
                    [](const std::string& p, const std::string& name) { return V::LoadAndInstance(p, name); },
                    [](const std::string& p, Transform* parent, const std::string& name) {
                      return V::LoadAndInstance(p, parent, name);
                    }>("LoadAndInstance")
      .StaticMethod<[](const std::string& p) { V::LoadAsync(p, ""); },
                    [](const std::string& p, const std::string& type) { V::LoadAsync(p, type); }>("LoadAsync")
      .StaticMethod<&V::LoadAudioClipAsync>("LoadAudioClipAsync")
      .StaticMethod<&V::LoadUITextureAsync>("LoadUITextureAsync")
      .StaticMethod<&V::LoadAndInstanceAsync>("LoadAndInstanceAsync")
      .StaticMethod<&V::ReleaseCachedAssets>("ReleaseCachedAssets");
}

}  // namespace

// Nothing is kept here between calls, so each Lua state that runs content scripts needs its own
// call.
void BindContent(engine::lua::State& state) {
  engine::lua::Binder bind(state);
  BindResources(bind);
  BindVersionManager(bind);
}

}  // namespace tabla
