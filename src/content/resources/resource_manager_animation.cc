// ResourceManager's legacy animation clips from the bundles.
#include "content/legacy_animation.h"
#include "content/resources/resource_manager.h"
#include "engine/animation/animation.h"

namespace tabla {

engine::AnimationClip* ResourceManager::LoadAnimation(const std::string& path) {
  return dynamic_cast<engine::AnimationClip*>(LoadAsync(path));
}

void ResourceManager::PlayAnimation(engine::GameObject* obj, const std::string& animationKey,
                                    const std::string& animationPath, bool ignoreTimeScale) {
  // The clip is passed as a callback, so no bundle is opened here beforehand. It captures
  // animationPath by reference and is therefore valid only for the duration of this call.
  PlayLegacyAnimation(obj, animationKey, [&] { return LoadAnimation(animationPath); }, ignoreTimeScale);
}

}  // namespace tabla
