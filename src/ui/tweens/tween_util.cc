/*
 * Starts tweens on UI objects through two separate mechanisms: tweener components that live on the
 * object, and argument tables handed to TableTween. The position, scale and rotation shortcuts
 * read or fill in the missing start values and end in a BeginTween starter, which does the work;
 * forms without a delay pass 0. The table calls share Arguments for their common keys. The one
 * piece of shared state is the static point path, which has to be filled before AddITweenMove and
 * stays filled afterwards. Each mechanism has its own way to stop: CleanAllTween for the
 * components, iTweenStop for the table tweens.
 */
#include "ui/tweens/tween_util.h"

#include <fmt/format.h>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/table_tween.h"
#include "engine/ui/core/ui_widget.h"
#include "engine/ui/tween/ui_tweener.h"

namespace tabla {
namespace {

namespace ui = engine::ui;
using engine::Quaternion;
using engine::Vector3;

// Dereferences go at once, so callers test it for null first. A reused tweener still carries the
// settings of its last start, which is why the starters write the delay every time.
template <class T>
T* TweenerOf(engine::GameObject* go) {
  T* t = go->GetComponent<T>();
  return t ? t : go->AddComponent<T>();
}

Quaternion Euler(float x, float y, float z) {
  return Quaternion::Euler(x, y, z);
}

// Called before TweenerOf, so an object without a widget is left as it was, with no tweener added.
// The starter name only serves the warning.
bool HasWidget(engine::GameObject* go, const char* starter) {
  if (go->GetComponent<ui::UIWidget>()) return true;
  Logger::Warning(fmt::format("TweenUtil.{}: {} has no widget", starter, go->name()));
  return false;
}

// Builds the keys that moves and rotations have in common; the caller adds its own, such as path
// or amount, before starting.
engine::tween::TweenTable Arguments(engine::GameObject* o, float duration, float delayTime, bool isLocal,
                                    const std::string& ease, bool on_start, bool on_update,
                                    bool on_complete) {
  engine::tween::TweenTable t;
  t.Set("easeType", ease.empty() ? std::string("linear") : ease)
      .Set("time", double{duration})
      .Set("delay", double{delayTime})
      .Set("islocal", isLocal);
  const engine::Handle<engine::Object> self(o);
  // Writes three keys per event. For "onstart" these are onstart = "OnStart", onstarttarget and
  // onstartparams, the last two both holding the moved object, so it receives the call and is also
  // its argument. Events not asked for leave no keys in the table.
  auto callback = [&](const char* key, const char* method) {
    t.Set(key, std::string(method))
        .Set(std::string(key) + "target", self)
        .Set(std::string(key) + "params", self);
  };
  if (on_start) callback("onstart", "OnStart");
  if (on_update) callback("onupdate", "OnUpdate");
  if (on_complete) callback("oncomplete", "OnComplete");
  return t;
}

}  // namespace

void TweenUtil::BeginTweenPosition(GameObject* go, float fx, float fy, float fz, float tx, float ty, float tz,
                                   bool isWorld, float duration, float delay) {
  if (!go) return;
  auto* t = TweenerOf<ui::TweenPosition>(go);
  // Set before the value, so that the start position is meant in the requested space. The tweener
  // is reused, and without this line a local move after a world move would keep the old flag.
  t->worldSpace = isWorld;
  t->set_value({fx, fy, fz});
  t->delay = delay;
  ui::TweenPosition::Begin(go, duration, Vector3(fx, fy, fz), Vector3(tx, ty, tz));
}

void TweenUtil::BeginTweenScale(GameObject* go, float fx, float fy, float fz, float tx, float ty, float tz,
                                float duration, float delay) {
  if (!go) return;
  auto* t = TweenerOf<ui::TweenScale>(go);
  // The tweener found may be one that CleanAllTween disabled earlier.
  t->set_enabled(true);
  t->set_value({fx, fy, fz});
  t->delay = delay;
  ui::TweenScale::Begin(go, duration, Vector3(fx, fy, fz), Vector3(tx, ty, tz));
}

// Takes quaternions, so callers with angles convert them through Euler first, while the forms that
// start from the present pose pass localRotation unchanged.
void TweenUtil::BeginTweenRotation(GameObject* go, const Quaternion& from, const Quaternion& to,
                                   float duration, float delay) {
  if (!go) return;
  auto* t = TweenerOf<ui::TweenRotation>(go);
  t->set_value(from);
  t->delay = delay;
  ui::TweenRotation::Begin(go, duration, from, to);
}

void TweenUtil::BeginTweenAlpha(GameObject* go, float from, float to, float duration, float delay) {
  if (!go) return;
  auto* t = TweenerOf<ui::TweenAlpha>(go);
  t->set_value(from);
  t->delay = delay;
  // The delay goes in twice, on the tweener and as an argument, unlike with the other kinds.
  ui::TweenAlpha::Begin(go, duration, from, to, delay);
}

void TweenUtil::BeginTweenWidth(GameObject* go, int from, int to, float duration, float delay) {
  if (!go || !HasWidget(go, "BeginTweenWidth")) return;
  auto* t = TweenerOf<ui::TweenWidth>(go);
  // Begin receives only the end value here, so from reaches the tween through the object's current
  // width. The value must therefore be set before the start.
  t->set_value(from);
  t->delay = delay;
  ui::TweenWidth::Begin(go, duration, to);
}

void TweenUtil::BeginTweenHeight(GameObject* go, int from, int to, float duration, float delay) {
  if (!go || !HasWidget(go, "BeginTweenHeight")) return;
  auto* t = TweenerOf<ui::TweenHeight>(go);
  t->set_value(from);
  t->delay = delay;
  ui::TweenHeight::Begin(go, duration, to);
}

void TweenUtil::BeginTweenFill(GameObject* go, float from, float to, float duration, float delay) {
  if (!go) return;
  auto* t = TweenerOf<ui::TweenFill>(go);
  // As with width, Begin is told only the end, and the start comes from the value set here.
  t->set_value(from);
  t->delay = delay;
  ui::TweenFill::Begin(go, duration, to);
}

void TweenUtil::BeginTweenColor(GameObject* go, float fr, float fg, float fb, float fa, float tr, float tg,
                                float tb, float ta, float duration, float delay) {
  if (!go) return;
  auto* t = TweenerOf<ui::TweenColor>(go);
  // All four channels are set, alpha included, so a colour tween also overrides the alpha that an
  // earlier fade left behind.
  t->set_value({fr, fg, fb, fa});
  t->delay = delay;
  ui::TweenColor::Begin(go, duration, engine::Color(tr, tg, tb, ta));
}

void TweenUtil::PositionWorld(GameObject* go, float x1, float y1, float x2, float y2, float duration) {
  PositionWorldWD(go, x1, y1, x2, y2, duration, 0);
}
void TweenUtil::PositionWorldWD(GameObject* go, float x1, float y1, float x2, float y2, float duration,
                                float delay) {
  if (!go) return;
  // Puts the object at the start point with world z = 0 immediately, even when the tween itself
  // waits for a delay.
  go->transform()->set_position({x1, y1, 0});
  BeginTweenPosition(go, x1, y1, 0, x2, y2, 0, true, duration, delay);
}
void TweenUtil::PositionLocal(GameObject* go, float x1, float y1, float x2, float y2, float duration) {
  PositionLocalWD(go, x1, y1, x2, y2, duration, 0);
}
void TweenUtil::PositionLocalWD(GameObject* go, float x1, float y1, float x2, float y2, float duration,
                                float delay) {
  if (!go) return;
  go->transform()->set_localPosition({x1, y1, 0});
  BeginTweenPosition(go, x1, y1, 0, x2, y2, 0, false, duration, delay);
}
void TweenUtil::PositionWorldTo(GameObject* go, float x, float y, float duration) {
  PositionWorldToWD(go, x, y, duration, 0);
}
void TweenUtil::PositionWorldToWD(GameObject* go, float x, float y, float duration, float delay) {
  if (!go) return;
  const Vector3 p = go->transform()->position();
  // The start keeps the present z while the end has 0, so an object at z = 5 also slides from 5 to
  // 0 during the move.
  BeginTweenPosition(go, p.x, p.y, p.z, x, y, 0, true, duration, delay);
}
void TweenUtil::PositionLocalTo(GameObject* go, float x, float y, float duration) {
  PositionLocalToWD(go, x, y, duration, 0);
}
void TweenUtil::PositionLocalToWD(GameObject* go, float x, float y, float duration, float delay) {
  if (!go) return;
  const Vector3 p = go->transform()->localPosition();
  BeginTweenPosition(go, p.x, p.y, p.z, x, y, 0, false, duration, delay);
}
void TweenUtil::PositionWorldToObject(GameObject* go, GameObject* to, float duration, float delay) {
  if (!go || !to) return;
  // The target's position is read once, now; if it moves later, the tween still ends at the old
  // spot.
  const Vector3 p = go->transform()->position(), q = to->transform()->position();
  BeginTweenPosition(go, p.x, p.y, p.z, q.x, q.y, q.z, true, duration, delay);
}
void TweenUtil::PositionLocalToObject(GameObject* go, GameObject* to, float duration, float delay) {
  if (!go || !to) return;
  // Each local position is relative to its own parent, so the two objects meet only when their
  // parents' spaces agree.
  const Vector3 p = go->transform()->localPosition(), q = to->transform()->localPosition();
  BeginTweenPosition(go, p.x, p.y, p.z, q.x, q.y, q.z, false, duration, delay);
}

void TweenUtil::ScaleToOne(GameObject* go, float duration) {
  ScaleToOneWD(go, duration, 0);
}
void TweenUtil::ScaleToOneWD(GameObject* go, float duration, float delay) {
  if (!go) return;
  const Vector3 s = go->transform()->localScale();
  // Unlike the 2D forms, this one drives z to 1 as well, so it also restores an object whose z
  // scale those forms took to 0.
  BeginTweenScale(go, s.x, s.y, s.z, 1, 1, 1, duration, delay);
}
void TweenUtil::ScaleToZero(GameObject* go, float duration) {
  ScaleToZeroWD(go, duration, 0);
}
void TweenUtil::ScaleToZeroWD(GameObject* go, float duration, float delay) {
  if (!go) return;
  const Vector3 s = go->transform()->localScale();
  BeginTweenScale(go, s.x, s.y, s.z, 0, 0, 0, duration, delay);
}
void TweenUtil::Scale(GameObject* go, float x1, float y1, float x2, float y2, float duration) {
  ScaleWD(go, x1, y1, x2, y2, duration, 0);
}
void TweenUtil::ScaleWD(GameObject* go, float x1, float y1, float x2, float y2, float duration, float delay) {
  // No null test is needed, as BeginTweenScale makes it; forms that read the transform have to
  // test first.
  BeginTweenScale(go, x1, y1, 0, x2, y2, 0, duration, delay);
}
void TweenUtil::ScaleTo(GameObject* go, float x, float y, float duration) {
  ScaleToWD(go, x, y, duration, 0);
}
void TweenUtil::ScaleToWD(GameObject* go, float x, float y, float duration, float delay) {
  if (!go) return;
  const Vector3 s = go->transform()->localScale();
  BeginTweenScale(go, s.x, s.y, s.z, x, y, 0, duration, delay);
}
void TweenUtil::ScaleToObject(GameObject* go, GameObject* to, float duration, float delay) {
  if (!go || !to) return;
  const Vector3 s = go->transform()->localScale(), t = to->transform()->localScale();
  BeginTweenScale(go, s.x, s.y, s.z, t.x, t.y, t.z, duration, delay);
}

void TweenUtil::Rotation(GameObject* go, float x1, float y1, float z1, float x2, float y2, float z2,
                         float duration) {
  RotationWD(go, x1, y1, z1, x2, y2, z2, duration, 0);
}
void TweenUtil::RotationWD(GameObject* go, float x1, float y1, float z1, float x2, float y2, float z2,
                           float duration, float delay) {
  BeginTweenRotation(go, Euler(x1, y1, z1), Euler(x2, y2, z2), duration, delay);
}
void TweenUtil::RotatioTo(GameObject* go, float x, float y, float z, float duration) {
  if (!go) return;
  // Starts from the local rotation, so the angles given are relative to the parent too.
  BeginTweenRotation(go, go->transform()->localRotation(), Euler(x, y, z), duration, 0);
}
void TweenUtil::RotationXWD(GameObject* go, float a1, float a2, float duration, float delay) {
  // Both ends have y and z at 0, so any turn the object had about those axes is lost as soon as
  // the start value is set.
  BeginTweenRotation(go, Euler(a1, 0, 0), Euler(a2, 0, 0), duration, delay);
}
void TweenUtil::RotationXToWD(GameObject* go, float a, float duration, float delay) {
  if (!go) return;
  // The other two axes are not held: they run from their present angles to 0 along with the turn.
  // An object at (0, 0, 30) sent to x = 90 ends at (90, 0, 0).
  BeginTweenRotation(go, go->transform()->localRotation(), Euler(a, 0, 0), duration, delay);
}
void TweenUtil::RotationYWD(GameObject* go, float a1, float a2, float duration, float delay) {
  BeginTweenRotation(go, Euler(0, a1, 0), Euler(0, a2, 0), duration, delay);
}
void TweenUtil::RotationYToWD(GameObject* go, float a, float duration, float delay) {
  if (!go) return;
  BeginTweenRotation(go, go->transform()->localRotation(), Euler(0, a, 0), duration, delay);
}
void TweenUtil::RotationZWD(GameObject* go, float a1, float a2, float duration, float delay) {
  BeginTweenRotation(go, Euler(0, 0, a1), Euler(0, 0, a2), duration, delay);
}
void TweenUtil::RotationZToWD(GameObject* go, float a, float duration, float delay) {
  if (!go) return;
  // Angles are interpolated as plain numbers, so going from 350 to 10 runs down through 180, a
  // turn of 340 degrees rather than 20.
  BeginTweenRotation(go, go->transform()->localRotation(), Euler(0, 0, a), duration, delay);
}

void TweenUtil::CleanAllTween(GameObject* go) {
  if (!go) return;
  // The components are disabled, not removed, so the next start of the same kind finds and reuses
  // them. The object keeps whatever value the tween had reached.
  for (ui::UITweener* t : go->GetComponents<ui::UITweener>()) t->set_enabled(false);
}

// Points add up in call order over all callers, so a new path needs ClearITweenPathPoint first;
// otherwise it continues the previous one.
void TweenUtil::AddITweenPathPoint(float x, float y, float z) {
  path.emplace_back(x, y, z);
}

void TweenUtil::ClearITweenPathPoint() {
  path.clear();
}

// Leaves the shared path filled, so a second object can be sent along the same points without
// adding them again.
void TweenUtil::AddITweenMove(GameObject* moveObject, float duration, float delayTime, bool isLocal,
                              const std::string& itEaseTypeStr, bool addOnStartEvent, bool addOnUpdateEvent,
                              bool addOnCompleteEvent) {
  if (!moveObject) return;
  auto args = Arguments(moveObject, duration, delayTime, isLocal, itEaseTypeStr, addOnStartEvent,
                        addOnUpdateEvent, addOnCompleteEvent);
  args.Set("path", path);  // a copy: later changes of the path do not reach this move
  engine::tween::TableTween::MoveTo(moveObject, args);
}

void TweenUtil::AddITweenRotateAdd(GameObject* moveObject, float duration, float delayTime, bool isLocal,
                                   float x, float y, float z, const std::string& itEaseTypeStr,
                                   bool addOnStartEvent, bool addOnUpdateEvent, bool addOnCompleteEvent) {
  if (!moveObject) return;
  auto args = Arguments(moveObject, duration, delayTime, isLocal, itEaseTypeStr, addOnStartEvent,
                        addOnUpdateEvent, addOnCompleteEvent);
  // The amount is an added turn, not a final pose: the same call made again turns the object
  // further.
  args.Set("amount", Vector3(x, y, z));
  engine::tween::TableTween::RotateAdd(moveObject, args);
}

// CleanAllTween touches only the tweener components, so a path move or an added rotation has to be
// ended here.
void TweenUtil::iTweenStop(GameObject* target) {
  engine::tween::TableTween::Stop(target);
}

}  // namespace tabla
