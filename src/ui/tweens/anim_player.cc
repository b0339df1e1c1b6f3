/*
 * Starts the tweens of a config and computes how long they take. The key overloads look the config
 * up and pass it on; Play then sends each entry to PathTween or ObjectTween, and both finish
 * through Shape, which applies delay, relativity and ease. All tweens are started within the one
 * call, so any sequence comes from the entries' delays. playDelay is shared state: Play sets it
 * before the first entry because both tween methods read it.
 */
#include "ui/tweens/anim_player.h"

#include <algorithm>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweeners.h"
#include "ui/tweens/curve_utility.h"
#include "ui/tweens/fade_tween.h"
#include "ui/tweens/game_config.h"

namespace tabla {

using engine::Vector3;
namespace tween = engine::tween;

const TAnimData* AnimPlayer::FindConfig(const std::string& key) {
  GameConfig* config = GameConfig::Instance();
  const TAnimData* found = config ? config->GetTweenConfig(key) : nullptr;
  if (!found) Logger::Error("找不到动画数据=" + key);
  return found;
}

float AnimPlayer::Play(const std::string& key, float delay) {
  // Set before the lookup, so the state is Playing even when the key has no config and the result
  // is 0. The config overload leaves the state alone.
  state = AnimState::Playing;
  const TAnimData* config = FindConfig(key);
  return config ? Play(config, delay) : 0.0f;
}

float AnimPlayer::Play(const TAnimData* config, float delay) {
  if (!config) {
    Logger::Error("找不到动画数据={0}");
    return 0;
  }
  playDelay = delay;
  // Path entries advance this point from one to the next; it is not read again from the transform,
  // which has not moved yet.
  Vector3 begin = transform()->localPosition();
  float result = 0;
  for (const TAnimData::Data& entry : config->anims) {
    if (entry.animationType == TAnimData::None)
      PathTween(entry, begin);
    else
      ObjectTween(gameObject(), entry);
    // Duration 0.5, delay 0.2 and play delay 1 give 1.7. The entry counts even if it started no
    // tween, such as a path with one waypoint.
    result = std::max(result, entry.duration + entry.delay + playDelay);
  }
  for (const TAnimData::Data& entry : config->childAnims) {
    engine::GameObject* child = GetChild(entry.childPath);
    if (!child) continue;
    ObjectTween(child, entry);
    result = std::max(result, entry.duration + entry.delay + playDelay);
  }
  return result;
}

float AnimPlayer::GetTime(const std::string& key, float delay) {
  const TAnimData* config = FindConfig(key);
  return config ? GetTime(config, delay) : 0.0f;
}

float AnimPlayer::GetTime(const TAnimData* config, float delay) {
  if (!config) return 0;
  // Starting from the delay means a config without entries gives the delay here, while Play gives
  // 0 for it.
  float result = delay;
  for (const auto* list : {&config->anims, &config->childAnims})
    for (const TAnimData::Data& entry : *list)
      result = std::max(result, entry.duration + entry.delay + delay);
  return result;
}

engine::GameObject* AnimPlayer::GetChild(const std::string& path) {
  // The cached handle is tested too, so a child destroyed since the last call is searched for
  // again.
  if (auto it = cacheObjs.find(path); it != cacheObjs.end() && it->second) return it->second.get();
  engine::Transform* found = transform()->Find(path);
  if (!found) {
    Logger::Error("找不到子节点=" + path);
    return nullptr;
  }
  cacheObjs[path] = found->gameObject();
  return found->gameObject();
}

// A live target transform wins over targetWorldPos. It is read when the tween is made, so later
// movement of the target is not followed.
Vector3 AnimPlayer::TargetPoint() const {
  if (engine::Transform* t = target.get()) return t->position();
  return targetWorldPos;
}

Vector3 AnimPlayer::InPlayerParentSpace(const Vector3& world) const {
  engine::Transform* parent = transform()->parent();
  // Without a parent, local and world space coincide.
  return parent ? parent->InverseTransformPoint(world) : world;
}

namespace {
void Shape(tween::Tween& t, const TAnimData::Data& entry, float delay) {
  t.SetDelay(entry.delay + delay).SetRelative(entry.isRelative);
  // Only InternalCustom takes the recorded curve; for other numbers easeCurve is ignored.
  if (entry.easeType == static_cast<int>(tween::Ease::InternalCustom))
    t.SetEase(entry.easeCurve);
  else
    t.SetEase(tween::EaseFromNumber(entry.easeType));
}
}  // namespace

void AnimPlayer::ObjectTween(engine::GameObject* object, const TAnimData::Data& entry) {
  engine::Transform* o = object->transform();
  // Keeps the cast within 0 to 3: a stored 7 becomes 3 and -1 becomes 0.
  const auto mode = static_cast<tween::RotateMode>(std::clamp(entry.rotateMode, 0, 3));
  tween::TweenPtr made;
  switch (entry.animationType) {
    case TAnimData::Move:
      made = tween::Move(o, entry.isEndPath ? TargetPoint() : entry.endValue, entry.duration);
      break;
    case TAnimData::LocalMove: {
      // endValue is an offset in world space, added to the target or to the player's own position,
      // even when the tweened object is a child. With the player at (1, 0, 0), no parent and
      // endValue (0, 2, 0), the goal is (1, 2, 0).
      const Vector3 p = (entry.isEndPath ? TargetPoint() : transform()->position()) + entry.endValue;
      made = tween::LocalMove(o, InPlayerParentSpace(p), entry.duration);
      break;
    }
    case TAnimData::Rotate:
      made = tween::Rotate(o, entry.endValue, entry.duration, mode);
      break;
    case TAnimData::LocalRotate:
      made = tween::LocalRotate(o, entry.endValue, entry.duration, mode);
      break;
    case TAnimData::Scale:
      made = tween::Scale(o, entry.endValue, entry.duration);
      break;
    case TAnimData::Fade:
      // The target alpha is stored in the z component of endValue.
      made = FadeTween(object, entry.endValue.z, entry.duration);
      break;
    default:
      Logger::Error("Unsupported AnimationType=" + TAnimData::AnimationTypeName(entry.animationType));
      return;
  }
  if (made) Shape(*made, entry, playDelay);
}

void AnimPlayer::PathTween(const TAnimData::Data& entry, Vector3& begin) {
  const std::vector<Vector3>& w = entry.wps;
  if (w.size() < 2) return;  // no points to go through; the begin point stays
  std::vector<Vector3> points;
  // Waypoints (0, 0, 0), (10, 0, 0), (10, 5, 0) with begin (100, 0, 0) give (110, 0, 0) and (110,
  // 5, 0).
  for (size_t j = 1; j < w.size(); ++j) points.push_back(w[j] - w[0] + begin);
  if (entry.isEndPath) {
    // The tween runs in local space, so the world target is converted before it replaces the last
    // point.
    const Vector3 end = InPlayerParentSpace(TargetPoint());
    points.back() = end;
    // The refit starts from the recorded waypoints and replaces the shifted points entirely.
    if (entry.wpsMode == TAnimData::WPSMode::Recalculate) points = CurveUtility::CalculatePath(w, begin, end);
  } else {
    begin = points.back();
  }
  tween::TweenPtr made = tween::LocalPath(transform(), std::move(points), entry.duration);
  if (!made) return;
  Shape(*made, entry, playDelay);
  // The points already include the begin position, so the relative flag that Shape took from the
  // entry has to be cleared, and only after Shape has run.
  made->SetRelative(false);
}

}  // namespace tabla
