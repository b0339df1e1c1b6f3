// The keyed tween and group-animation plays behind UITools' PlayLumenoTween, GetLumenoTweenTime,
// PlayLumenoGroupAnim, GetLumenoGroupAnimTime and GetLumenoGroupAnimLength.
//
// A play gets or adds the owner's AnimPlayer, aims it (a transform target, or a world point that
// clears the transform) and plays the config. A group play runs the group config's nodes over the
// owners: owner i takes node offset + i, or, past the nodes, the default node, the k-th owner so
// served waiting delayInterval × (k - 1) more; every owner waits the default delay plus its node's
// delay. Owners' running tweens are killed and their toolkit tweeners disabled first.
#pragma once

#include <string>
#include <vector>

#include "engine/base/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tabla {

class TAnimData;

class LumenoTweens {
 public:
  static float Play(engine::GameObject* owner, const std::string& key, engine::Transform* target,
                    float delay);
  static float Play(engine::GameObject* owner, const std::string& key, const engine::Vector3& world,
                    float delay);
  static float Play(engine::GameObject* owner, const TAnimData* config, const engine::Vector3& world,
                    float delay);
  static float Time(const std::string& key, float delay);
  static float Time(const TAnimData* config, float delay);
  static float PlayGroup(const std::string& key, const std::vector<engine::GameObject*>& owners,
                         const std::vector<engine::Vector3>& targets, int offset);
  static float GroupTime(const std::string& key);
  static int GroupLength(const std::string& key);
};

}  // namespace tabla
