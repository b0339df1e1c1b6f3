// The widget fade of the tween library's UI module: the alpha of the object's first widget to
// `alpha` (a plain widget is added, and marked changed, when the object has none).
#pragma once

#include "engine/tween/tween.h"

namespace engine {
class GameObject;
}

namespace tabla {

engine::tween::TweenPtr FadeTween(engine::GameObject* object, float alpha, float duration);

}  // namespace tabla
