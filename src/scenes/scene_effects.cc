// The scenes' effects on the engine's UI toolkit, particles and cameras: sprite fills, tweeners,
// particle systems and the main camera's pointer ray.
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/skeleton/particle_system.h"
#include "engine/ui/core/ui_basic_sprite.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/tween/ui_tweener.h"
#include "scenes/plinko/plinko_ball_node.h"
#include "scenes/projectile/projectile.h"
#include "scenes/scenes_setup.h"

namespace tabla {

// Fills the hooks that the Plinko nodes and the projectile components call, so those classes need
// no knowledge of the UI toolkit, particles or cameras. The lambdas capture nothing, and running
// this again sets the same behaviour.
void ConnectSceneEffects() {
  PlinkoEffectHooks::set_fill = [](engine::GameObject& go, float amount) {
    // The result tells the caller whether the object had a sprite to fill.
    auto* sprite = go.GetComponent<engine::ui::UIBasicSprite>();
    if (!sprite) return false;
    sprite->set_fillAmount(amount);
    return true;
  };
  PlinkoEffectHooks::replay_tweener = [](engine::GameObject& go) {
    for (auto* tweener : go.GetComponents<engine::ui::UITweener>()) {
      // The reset comes first so that a tweener which has already run to its end plays again from
      // the start.
      tweener->ResetToBeginning();
      tweener->PlayForward();
    }
  };
  PlinkoEffectHooks::play_particles = [](engine::GameObject& go) {
    if (auto* particles = go.GetComponent<engine::ParticleSystem>()) particles->Play();
  };
  ProjectileAiming::stop_particles = [](engine::GameObject& go) {
    if (auto* particles = go.GetComponent<engine::ParticleSystem>()) particles->Stop(false);
  };
  ProjectileAiming::pointer_ray = []() -> std::optional<engine::Ray> {
    engine::Camera* camera = engine::Camera::main();
    // An empty result makes the weapon skip its frame.
    if (!camera) return std::nullopt;
    engine::Vector2 pointer = engine::ui::UICamera::lastEventPosition;
    // The pointer is in screen coordinates while the ray is built from viewport ones, hence the
    // conversion.
    engine::Vector3 viewport = camera->ScreenToViewportPoint({pointer.x, pointer.y, 0});
    engine::Transform* t = camera->transform();
    return engine::ViewportPointToRay(t->position(), t->rotation(), camera->fieldOfView, camera->aspect(),
                                      {viewport.x, viewport.y});
  };
}

}  // namespace tabla
