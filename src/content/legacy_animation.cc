/*
 * Finds or adds the animation component, makes sure it has the clip under the key, and plays it.
 */
#include "content/legacy_animation.h"

#include "content/animation_players_link.h"
#include "engine/animation/animation.h"
#include "engine/scene/game_object.h"

namespace tabla {

void PlayLegacyAnimation(engine::GameObject* obj, const std::string& animationKey,
                         const std::function<engine::AnimationClip*()>& load, bool ignoreTimeScale) {
  if (!obj) return;
  auto* anim = obj->GetComponent<engine::Animation>();
  if (!anim) anim = obj->AddComponent<engine::Animation>();
  // The load function is called only when the key is missing, so a repeated play costs no load.
  if (!anim->GetClip(animationKey)) {
    if (engine::AnimationClip* clip = load()) anim->AddClip(engine::CopyClip(*clip), animationKey);
  }
  if (ignoreTimeScale) AnimationPlayersLink::Get().UseRealTimeAnimation(obj);
  anim->Play(animationKey);
}

}  // namespace tabla
