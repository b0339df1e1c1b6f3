/*
 * Wraps one AnimationState, which Initialize builds from the data asset and Update feeds with
 * scaled frame time. While there is no state, AnimationName gives an empty string and
 * set_AnimationName does nothing.
 */
#include "engine/skeleton/skeleton_animation.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

std::string SkeletonAnimation::AnimationName() const {
  if (!state_) return {};
  auto entry = state_->GetCurrent(0);
  return entry ? entry->Animation : std::string();
}

void SkeletonAnimation::set_AnimationName(const std::string& name) {
  if (!state_) return;
  if (name.empty()) {
    state_->ClearTrack(0);
    return;
  }
  state_->SetAnimation(0, name, loop);
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (state_ && !overwrite) return;
  // Replacing the pointer destroys the old state, so a rebuild starts again from initialAnimation.
  state_ = skeletonDataAsset ? std::make_unique<AnimationState>(skeletonDataAsset) : nullptr;
  if (state_ && !initialAnimation.empty()) state_->SetAnimation(0, initialAnimation, loop);
}

void SkeletonAnimation::Awake() {
  // With false, a state built by an earlier Initialize call is kept.
  Initialize(false);
  if (!gameObject()->GetComponent<Renderer>()) {
    auto* renderer = gameObject()->AddComponent<MeshRenderer>();
    if (skeletonDataAsset) renderer->set_sharedMaterials(skeletonDataAsset->atlasMaterials);
  }
}

void SkeletonAnimation::Update() {
  if (state_) state_->Update(Time::deltaTime() * timeScale);
}

}  // namespace engine
