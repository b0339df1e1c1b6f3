// SkeletonAnimation: the skeletal-animation component. It plays the animations of its
// SkeletonDataAsset (template field "skeletonDataAsset": a resource path) on an AnimationState,
// advanced by the scaled frame time in Update. Without data it has no state (state() is null).
// AnimationName reads the animation of track 0 ("" when none) and, set, plays that one on track 0
// with `loop`. Awake adds a MeshRenderer when the object has no renderer, with the atlas materials as
// its shared materials.
//
// The renderer side: the skeleton colour, and the custom material overrides (source -> replacement)
// that the renderer uses instead of its atlas materials when it draws.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/skeleton/animation_state.h"

namespace engine {

class Material;
class SkeletonDataAsset;

class SkeletonAnimation final : public Component {
 public:
  ENGINE_OBJECT_TYPE("SkeletonAnimation")

  std::shared_ptr<SkeletonDataAsset> skeletonDataAsset;
  std::string initialAnimation;
  bool loop = false;
  float timeScale = 1;
  Color skeletonColor = Color::white;
  std::map<Material*, std::shared_ptr<Material>> CustomMaterialOverride;

  AnimationState* state() const { return state_.get(); }
  std::string AnimationName() const;
  void set_AnimationName(const std::string& name);

  // Rebuilds the state from the data asset (overwrite: also when one exists).
  void Initialize(bool overwrite);
  bool valid() const { return state_ != nullptr; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
