// VersionManager's legacy animation clips from the content.
#include "content/legacy_animation.h"
#include "content/package/asset_package.h"
#include "content/version_manager.h"
#include "engine/animation/animation.h"

namespace tabla {

void VersionManager::PlayAnimation(engine::GameObject* obj, const std::string& animationKey,
                                   const std::string& animationPath, bool ignoreTimeScale) {
  // Captures by reference, so it is valid only until this method returns. In simulation mode with
  // an appName set, the path first goes through GetRealAssetPath; an asset that is no
  // AnimationClip gives null.
  auto load = [&] {
    const bool simulated = content::AssetPackage::Get().simulationMode() && !appName.empty();
    return LoadScriptableObject<engine::AnimationClip>(simulated ? GetRealAssetPath(animationPath)
                                                                 : animationPath);
  };
  PlayLegacyAnimation(obj, animationKey, load, ignoreTimeScale);
}

}  // namespace tabla
