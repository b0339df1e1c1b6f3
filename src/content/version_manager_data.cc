// VersionManager's cached loads of data assets and its legacy animation clips.
#include <memory>
#include <vector>

#include "content/animation_players_link.h"
#include "content/version_manager.h"
#include "core/base/logger.h"
#include "engine/animation/animation.h"
#include "engine/assets/resources.h"
#include "engine/base/files.h"
#include "engine/scene/game_object.h"

namespace tabla {
namespace {
// Owns the objects behind the raw pointers CachedLoad returns. Being local to the function, the
// list exists from its first use.
std::vector<std::shared_ptr<engine::Object>>& Cached() {
  static std::vector<std::shared_ptr<engine::Object>> cached;
  return cached;
}
}  // namespace

// Reads and parses the file on each call; two loads of one path give two objects. The pointer is
// valid until ReleaseCachedAssets.
engine::Object* VersionManager::CachedLoad(const std::string& path) {
  auto file = FileOf(path);
  auto bytes = file ? engine::files::TryReadBytes(*file) : std::nullopt;
  if (!bytes) {
    Logger::Error("[VersionManager.Load] no asset at " + path);
    return nullptr;
  }
  std::string error;
  // The object is named after the file without its extension: "Assets/Fx/run.anim" gives "run".
  auto asset = engine::Resources::ParseDataAsset(*bytes, std::filesystem::path(path).stem().string(), &error);
  if (!asset) {
    Logger::Error("[VersionManager.Load] cannot load " + path + ": " + error);
    return nullptr;
  }
  Cached().push_back(asset);
  return asset.get();
}

void VersionManager::ReleaseCachedAssets() {
  // Cleared while the loaded assets still exist, as the next line may destroy them.
  AnimationPlayersLink::Get().ClearTweenCache();
  Cached().clear();
}

void VersionManager::PlayAnimation(engine::GameObject* obj, const std::string& animationKey,
                                   const std::string& animationPath, bool ignoreTimeScale) {
  if (!obj) return;
  auto* anim = obj->GetComponent<engine::Animation>();
  if (!anim) anim = obj->AddComponent<engine::Animation>();
  // The clip is loaded only the first time a key is used on this object; later calls ignore
  // animationPath.
  if (!anim->GetClip(animationKey)) {
    // The state keeps a copy: the loaded clip goes when the cache is released.
    if (auto* clip = dynamic_cast<engine::AnimationClip*>(CachedLoad(animationPath)))
      anim->AddClip(engine::CopyClip(*clip), animationKey);
  }
  if (ignoreTimeScale) AnimationPlayersLink::Get().UseRealTimeAnimation(obj);
  anim->Play(animationKey);
}

}  // namespace tabla
