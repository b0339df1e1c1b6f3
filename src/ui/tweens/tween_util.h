// TweenUtil: one-call tween starters over the UI toolkit's tweeners, and moves and additive
// rotations over the table-driven tween helper.
#pragma once

namespace engine {
class GameObject;
}

namespace tabla {

class TweenUtil {
 public:
  // Disables every toolkit tweener on the object itself (not its children).
  static void CleanAllTween(engine::GameObject* go);
};

}  // namespace tabla
