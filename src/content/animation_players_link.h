// What the content layer calls of the UI layer's animation players (the UI layer installs it):
// emptying the animation-config cache when the cached assets go, and the real-time player of a
// legacy animation. Defaults: nothing.
#pragma once

#include "core/base/link.h"

namespace engine {
class GameObject;
}

namespace tabla {

class AnimationPlayersLink : public Link<AnimationPlayersLink> {
 public:
  // GameConfig.ClearTweenCache on the scene's GameConfig, when there is one.
  virtual void ClearTweenCache() {}
  // The object's RealTimeAnimation: added when missing, else its time back to 0; enabled.
  virtual void UseRealTimeAnimation(engine::GameObject* obj) { (void)obj; }
};

}  // namespace tabla
