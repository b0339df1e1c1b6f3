#include "ui/tweens/fade_tween.h"

namespace tabla {

// The toolkit's widgets are not on this branch yet: no widget, no fade.
engine::tween::TweenPtr FadeTween(engine::GameObject*, float, float) {
  return nullptr;
}

}  // namespace tabla
