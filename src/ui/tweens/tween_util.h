// TweenUtil: one-call tween starters that the scripts use on UI objects, over the toolkit's tweener
// components (one per kind on the object, got or added, so repeated calls reuse it), and moves along
// a point path and additive rotations over the table-driven tween helper.
//
// A core starter gets or adds the tweener of its kind, sets the object's value to the start value at
// once, sets the tweener's delay and starts it: position, scale, rotation and alpha with the
// toolkit's from-to start; width, height, fill and colour with its start toward the end value. A
// start empties the tweener's finish list (so an "onFinished" registration must follow the start it
// is meant for). A duration of 0 or less puts the end value at once and leaves the tweener disabled.
// Rotations cross as rotations and start from Euler angles in [0, 360), interpolated one by one: a
// tween from 0 to -90 degrees turns the long way, to 270. The 2D forms put z = 0, scale included.
#pragma once

#include <string>
#include <vector>

#include "engine/base/quaternion.h"
#include "engine/base/vector.h"

namespace engine {
class GameObject;
}

namespace tabla {

class TweenUtil {
 public:
  using GameObject = engine::GameObject;

  // The point path of AddITweenMove, shared by every caller.
  static inline std::vector<engine::Vector3> path;

  static void BeginTweenPosition(GameObject* go, float fromX, float fromY, float fromZ, float toX, float toY,
                                 float toZ, bool isWorld, float duration, float delay);
  static void BeginTweenScale(GameObject* go, float fromX, float fromY, float fromZ, float toX, float toY,
                              float toZ, float duration, float delay);
  static void BeginTweenRotation(GameObject* go, const engine::Quaternion& from, const engine::Quaternion& to,
                                 float duration, float delay);
  static void BeginTweenAlpha(GameObject* go, float from, float to, float duration, float delay);
  // Warn and do nothing on an object without a widget.
  static void BeginTweenWidth(GameObject* go, int from, int to, float duration, float delay);
  static void BeginTweenHeight(GameObject* go, int from, int to, float duration, float delay);
  static void BeginTweenFill(GameObject* go, float from, float to, float duration, float delay);
  static void BeginTweenColor(GameObject* go, float fromR, float fromG, float fromB, float fromA, float toR,
                              float toG, float toB, float toA, float duration, float delay);

  static void PositionWorld(GameObject* go, float x1, float y1, float x2, float y2, float duration);
  static void PositionWorldWD(GameObject* go, float x1, float y1, float x2, float y2, float duration,
                              float delay);
  static void PositionLocal(GameObject* go, float x1, float y1, float x2, float y2, float duration);
  static void PositionLocalWD(GameObject* go, float x1, float y1, float x2, float y2, float duration,
                              float delay);
  static void PositionWorldTo(GameObject* go, float x, float y, float duration);
  static void PositionWorldToWD(GameObject* go, float x, float y, float duration, float delay);
  static void PositionLocalTo(GameObject* go, float x, float y, float duration);
  static void PositionLocalToWD(GameObject* go, float x, float y, float duration, float delay);
  static void PositionWorldToObject(GameObject* go, GameObject* to, float duration, float delay);
  static void PositionLocalToObject(GameObject* go, GameObject* to, float duration, float delay);
  static void ScaleToOne(GameObject* go, float duration);
  static void ScaleToOneWD(GameObject* go, float duration, float delay);
  static void ScaleToZero(GameObject* go, float duration);
  static void ScaleToZeroWD(GameObject* go, float duration, float delay);
  static void Scale(GameObject* go, float x1, float y1, float x2, float y2, float duration);
  static void ScaleWD(GameObject* go, float x1, float y1, float x2, float y2, float duration, float delay);
  static void ScaleTo(GameObject* go, float x, float y, float duration);
  static void ScaleToWD(GameObject* go, float x, float y, float duration, float delay);
  static void ScaleToObject(GameObject* go, GameObject* to, float duration, float delay);
  static void Rotation(GameObject* go, float x1, float y1, float z1, float x2, float y2, float z2,
                       float duration);
  static void RotationWD(GameObject* go, float x1, float y1, float z1, float x2, float y2, float z2,
                         float duration, float delay);
  static void RotatioTo(GameObject* go, float x, float y, float z, float duration);
  static void RotationXWD(GameObject* go, float a1, float a2, float duration, float delay);
  static void RotationXToWD(GameObject* go, float a, float duration, float delay);
  static void RotationYWD(GameObject* go, float a1, float a2, float duration, float delay);
  static void RotationYToWD(GameObject* go, float a, float duration, float delay);
  static void RotationZWD(GameObject* go, float a1, float a2, float duration, float delay);
  static void RotationZToWD(GameObject* go, float a, float duration, float delay);

  // Disables every toolkit tweener on the object itself (not its children, not the helper's tweens).
  static void CleanAllTween(GameObject* go);
  static void AddITweenPathPoint(float x, float y, float z);
  static void ClearITweenPathPoint();
  // The helper's move along a copy of `path`; an empty ease name runs "linear".
  static void AddITweenMove(GameObject* moveObject, float duration, float delayTime, bool isLocal,
                            const std::string& itEaseTypeStr, bool addOnStartEvent, bool addOnUpdateEvent,
                            bool addOnCompleteEvent);
  static void AddITweenRotateAdd(GameObject* moveObject, float duration, float delayTime, bool isLocal,
                                 float x, float y, float z, const std::string& itEaseTypeStr,
                                 bool addOnStartEvent, bool addOnUpdateEvent, bool addOnCompleteEvent);
  static void iTweenStop(GameObject* target);
};

}  // namespace tabla
