// AnimPlayer: plays a keyed tween config (TAnimData) on its object and named children with the tween
// library, toward a target transform or a target world point, and returns the total time.
//
// Play runs every entry of `anims` on the player's own object (type 0 is a path through the
// recorded waypoints, the others object tweens) and every entry of `childAnims` on the descendant
// its childPath names; the result is the largest duration + delay + play delay over the entries
// that ran (a missing child adds nothing). GetTime counts every entry, children found or not, and
// at least the play delay.
//
// Path entries: the recorded waypoints W are moved so that the first sits at the running begin
// point B (the player's local position at the start of Play), the first dropped. An end-of-path
// entry ends at the target instead (its last point, or in Recalculate mode the whole path refitted
// by CurveUtility between B and the target) and leaves B; any other moves B to its last point, so
// the next path entry continues from there. An entry with fewer than two waypoints plays nothing.
#pragma once

#include <map>
#include <string>

#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "ui/tweens/anim_data.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace tabla {

class AnimPlayer final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("AnimPlayer")

  enum class AnimState { None = 0, Playing = 1, Paused = 2, Done = 3 };

  std::string animkey;
  engine::Handle<engine::Transform> target;
  engine::Vector3 targetWorldPos;
  AnimState state = AnimState::None;
  std::map<std::string, engine::Handle<engine::GameObject>> cacheObjs;
  float playDelay = 0;

  float Play(const std::string& key, float delay);
  float Play(const TAnimData* config, float delay);
  static float GetTime(const std::string& key, float delay);
  static float GetTime(const TAnimData* config, float delay);
  // The descendant at `path` (cached); a miss logs "找不到子节点=" + path and gives null.
  engine::GameObject* GetChild(const std::string& path);

  // The config of a key through the scene's GameConfig; a missing one (or no GameConfig) logs
  // "找不到动画数据=" + key and gives null.
  static const TAnimData* FindConfig(const std::string& key);

 private:
  void ObjectTween(engine::GameObject* object, const TAnimData::Data& entry);
  void PathTween(const TAnimData::Data& entry, engine::Vector3& begin);
  engine::Vector3 TargetPoint() const;
  engine::Vector3 InPlayerParentSpace(const engine::Vector3& world) const;
};

}  // namespace tabla
