// The table-driven tween helper: tweens described by a table of named arguments, one helper
// component per tween on the moving object, run in the components' Update with scaled time.
//
// Keys read:
//   "time" (seconds, default 1), "delay" (seconds, default 0), "easeType" (a name: "linear", or
//   "ease" + In / Out / InOut + one of Sine Quad Cubic Quart Quint Expo Circ Elastic Back Bounce, as
//   in "easeInOutQuad"; any other name runs linear with a warning), "islocal" (flag, default false);
//   MoveTo: "path" (points; the move runs from the current position through them in a straight
//   polyline at constant speed by arc length, in the parent's space with "islocal", else in world
//   space); RotateAdd: "amount" (Euler degrees added over the time, about the object's own axes with
//   "islocal", else the world's).
//   "onstart", "onupdate", "oncomplete": a message name sent, when the delay ends, every frame and
//   at the end, to every component of "onstarttarget" / "onupdatetarget" / "oncompletetarget" (the
//   moving object when not given) that has a message of that name, with "onstartparams" /
//   "onupdateparams" / "oncompleteparams" (an engine object, or none) as its argument.
// The helper removes its component when the tween ends; Stop ends every helper tween of an object.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "engine/tween/polyline.h"

namespace engine::tween {

using TableValue = std::variant<bool, double, std::string, Vector3, std::vector<Vector3>, Handle<Object>>;

// The argument table: text keys to values.
class TweenTable {
 public:
  TweenTable& Set(std::string key, TableValue value);
  bool Has(std::string_view key) const { return values_.find(key) != values_.end(); }
  const TableValue* Find(std::string_view key) const;
  double Number(std::string_view key, double fallback) const;
  bool Flag(std::string_view key, bool fallback) const;
  std::string Text(std::string_view key) const;
  Object* ObjectOf(std::string_view key) const;
  const std::map<std::string, TableValue, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, TableValue, std::less<>> values_;
};

class TableTween final : public Component {
 public:
  ENGINE_OBJECT_TYPE("TableTween")

  enum class Kind { kMove, kRotateAdd };

  static TableTween* MoveTo(GameObject* target, const TweenTable& args);
  static TableTween* RotateAdd(GameObject* target, const TweenTable& args);
  // Ends every helper tween on the object at once (no completion message).
  static void Stop(GameObject* target);
  // The ease for a name; unknown names give Linear and *known false.
  static Ease EaseByName(std::string_view name, bool* known = nullptr);

  Kind kind() const { return kind_; }
  const TweenTable& args() const { return args_; }
  bool running() const { return !stopped_; }

 protected:
  void Update() override;

 private:
  static TableTween* Launch(GameObject* target, Kind kind, const TweenTable& args);
  void Begin();
  void Step(double eased);
  void Notify(std::string_view which);
  void Finish(bool complete);

  Kind kind_ = Kind::kMove;
  TweenTable args_;
  Ease ease_ = Ease::Linear;
  double time_ = 1, delay_ = 0, elapsed_ = 0;
  bool local_ = false;
  bool begun_ = false;
  bool stopped_ = false;
  std::vector<Vector3> points_;  // as given; the move's path once it begins
  Polyline path_;
  Vector3 amount_;
  double applied_ = 0;  // the eased fraction of the rotation already applied
};

}  // namespace engine::tween
