// The tween manager: every running tween of the process (tweens inside sequences belong to their
// sequence). Update advances each of them once per frame in the order they were made; tweens made
// during an update run from the next one. Main thread only.
//
// The world runs Update in the tween phase, right after the components' Updates, with the frame's
// scaled delta time (InstallTweenPhase), so tweens stand still while the time scale is 0.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace engine::tween {

class Manager {
 public:
  // Takes a new tween into the running list; returns it.
  template <class T>
  static std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
    AddTween(tween);
    return tween;
  }

  // Advances every running tween by `dt` seconds.
  static void Update(float dt);

  // Kills the tweens whose target is `target` (with `complete`, they jump to their end first);
  // returns how many.
  static int Kill(const Object* target, bool complete = false);
  // Kills the tweens whose target is `object` or one of its components (its transform...).
  static int KillObject(const GameObject* object, bool complete = false);
  static int KillAll(bool complete = false);
  static bool IsTweening(const Object* target);

  // Running tweens (killed ones leave at the next update).
  static size_t ActiveCount();
  // Forgets every tween without callbacks (tests, world shutdown).
  static void Clear();

  // Called by Tween when it dies.
  static void Removed(Tween* tween);

 private:
  static void AddTween(const TweenPtr& tween);
  static void Detach(Tween* tween);
  friend class Sequence;
};

// Adds the tween phase to the world's frame.
void InstallTweenPhase();

}  // namespace engine::tween
