// The play of a legacy animation clip from the content, shared by VersionManager.PlayAnimation and
// ResourceManager.PlayAnimation: the object's animation component (added when missing) gets the clip
// under `animationKey` unless it has one of that name (a copy, so that it outlives the loaded asset;
// nothing is added when `load` gives null); with ignoreTimeScale the object's RealTimeAnimation
// starts over (through AnimationPlayersLink); then the clip plays.
#pragma once

#include <functional>
#include <string>

namespace engine {
class AnimationClip;
class GameObject;
}  // namespace engine

namespace tabla {

void PlayLegacyAnimation(engine::GameObject* obj, const std::string& animationKey,
                         const std::function<engine::AnimationClip*()>& load, bool ignoreTimeScale);

}  // namespace tabla
