/*
 * Runs a tween as a component on its target, set up from a table of named arguments. Launch adds
 * the component and reads the table; Update waits out the delay, calls Begin once, then steps and
 * notifies until the time is up. Notifications go out by method name through SendMessage, and a
 * receiver may stop the tween, so stopped_ is tested again after them. Finish is the single way
 * out.
 */
#include "engine/tween/table_tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine::tween {

TweenTable& TweenTable::Set(std::string key, TableValue value) {
  values_[std::move(key)] = std::move(value);
  return *this;
}

const TableValue* TweenTable::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

// A value of another type counts as absent: the text "2" gives the fallback. Flag, Text and
// ObjectOf treat mismatches the same way.
double TweenTable::Number(std::string_view key, double fallback) const {
  const TableValue* v = Find(key);
  if (v && std::holds_alternative<double>(*v)) return std::get<double>(*v);
  return fallback;
}

bool TweenTable::Flag(std::string_view key, bool fallback) const {
  const TableValue* v = Find(key);
  if (v && std::holds_alternative<bool>(*v)) return std::get<bool>(*v);
  return fallback;
}

std::string TweenTable::Text(std::string_view key) const {
  const TableValue* v = Find(key);
  if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
  return {};
}

Object* TweenTable::ObjectOf(std::string_view key) const {
  const TableValue* v = Find(key);
  if (v && std::holds_alternative<Handle<Object>>(*v)) return std::get<Handle<Object>>(*v).get();
  return nullptr;
}

// Adds an offset to the family's first ease, so the enum must keep each family in the order In,
// Out, InOut. "easeOutQuad" gives InQuad (5) + 1 = OutQuad (6). Names are case-sensitive.
Ease TableTween::EaseByName(std::string_view name, bool* known) {
  if (known) *known = true;
  if (name == "linear") return Ease::Linear;
  static constexpr std::array<std::string_view, 10> kFamilies = {
      "Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Elastic", "Back", "Bounce"};
  static constexpr std::array<Ease, 10> kFirst = {
      Ease::InSine, Ease::InQuad, Ease::InCubic,   Ease::InQuart, Ease::InQuint,
      Ease::InExpo, Ease::InCirc, Ease::InElastic, Ease::InBack,  Ease::InBounce};
  if (name.starts_with("ease")) {
    std::string_view rest = name.substr(4);
    int offset = -1;
    // InOut is tested before In, which it also starts with; otherwise "InOutSine" would leave
    // "OutSine" and match no family.
    if (rest.starts_with("InOut"))
      offset = 2, rest.remove_prefix(5);
    else if (rest.starts_with("In"))
      offset = 0, rest.remove_prefix(2);
    else if (rest.starts_with("Out"))
      offset = 1, rest.remove_prefix(3);
    for (size_t i = 0; offset >= 0 && i < kFamilies.size(); ++i)
      if (rest == kFamilies[i]) return static_cast<Ease>(static_cast<int>(kFirst[i]) + offset);
  }
  if (known) *known = false;
  return Ease::Linear;
}

TableTween* TableTween::Launch(GameObject* target, Kind kind, const TweenTable& args) {
  if (!target) return nullptr;
  auto* tween = target->AddComponent<TableTween>();
  tween->kind_ = kind;
  tween->args_ = args;
  bool known = true;
  const std::string ease = args.Text("easeType");
  // A missing easeType means linear without a warning, as known stays true.
  tween->ease_ = ease.empty() ? Ease::Linear : EaseByName(ease, &known);
  if (!known) Log::Warning(fmt::format("TableTween: unknown easeType \"{}\", linear used", ease));
  // Negative times become 0, and a time of 0 completes on the first update after the delay.
  tween->time_ = std::max(args.Number("time", 1.0), 0.0);
  tween->delay_ = std::max(args.Number("delay", 0.0), 0.0);
  tween->local_ = args.Flag("islocal", false);
  if (const TableValue* path = args.Find("path"); path && std::holds_alternative<std::vector<Vector3>>(*path))
    tween->points_ = std::get<std::vector<Vector3>>(*path);
  if (const TableValue* amount = args.Find("amount"); amount && std::holds_alternative<Vector3>(*amount))
    tween->amount_ = std::get<Vector3>(*amount);
  return tween;
}

TableTween* TableTween::MoveTo(GameObject* target, const TweenTable& args) {
  return Launch(target, Kind::kMove, args);
}

TableTween* TableTween::RotateAdd(GameObject* target, const TweenTable& args) {
  return Launch(target, Kind::kRotateAdd, args);
}

void TableTween::Stop(GameObject* target) {
  if (!target) return;
  // Ends the tweens where they stand, without sending "oncomplete".
  for (TableTween* t : target->GetComponents<TableTween>()) t->Finish(false);
}

// For "onupdate", reads the method from that key, the receiver from "onupdatetarget" and the
// argument from "onupdateparams". The tween's own object receives it only when no target key was
// given; a target that yields no object sends nothing.
void TableTween::Notify(std::string_view which) {
  const std::string key(which);
  const std::string method = args_.Text(key);
  if (method.empty()) return;
  Object* target = args_.ObjectOf(key + "target");
  GameObject* receiver = dynamic_cast<GameObject*>(target);
  if (!receiver)
    if (auto* c = dynamic_cast<Component*>(target)) receiver = c->gameObject();
  if (!receiver && !args_.Has(key + "target")) receiver = gameObject();
  if (receiver) receiver->SendMessage(method, args_.ObjectOf(key + "params"));
}

void TableTween::Begin() {
  begun_ = true;
  Transform* t = transform();
  if (kind_ == Kind::kMove) {
    // Read after the delay, not in Launch, so the path starts from where the object is by then.
    const Vector3 start = local_ ? t->localPosition() : t->position();
    points_.insert(points_.begin(), start);
    path_ = Polyline(points_);
  }
  Notify("onstart");
}

void TableTween::Step(double eased) {
  Transform* t = transform();
  if (kind_ == Kind::kRotateAdd) {
    // Only the change since the last step is applied, so rotation from elsewhere is kept. With an
    // amount of 90, eased values 0.25 and then 0.4 turn it by 22.5 and then 13.5.
    const float delta = static_cast<float>(eased - applied_);
    applied_ = eased;
    t->Rotate(amount_ * delta, !local_);
    return;
  }
  if (path_.length() <= 0) return;
  // Moves do not overshoot: an eased value of 1.08 stays on the last point, and one below 0 on the
  // first.
  const Vector3 p = eased < 1 ? path_.At(std::max(eased, 0.0)) : path_.points().back();
  if (local_)
    t->set_localPosition(p);
  else
    t->set_position(p);
}

void TableTween::Update() {
  if (stopped_) return;
  elapsed_ += Time::deltaTime();
  if (elapsed_ < delay_) return;
  if (!begun_) Begin();
  if (stopped_) return;
  // elapsed_ includes the delay: with a delay of 0.5 and a time of 2, 1.5 seconds give t = 0.5.
  const double t = time_ > 0 ? std::min((elapsed_ - delay_) / time_, 1.0) : 1.0;
  Step(t >= 1 ? 1.0 : EaseValue(ease_, t));
  Notify("onupdate");
  if (t >= 1 && !stopped_) Finish(true);
}

void TableTween::Finish(bool complete) {
  if (stopped_) return;
  // Set before notifying, so a receiver that calls Stop returns here at once and neither the
  // message nor the destroy happens twice.
  stopped_ = true;
  if (complete) Notify("oncomplete");
  engine::Destroy(this);
}

}  // namespace engine::tween
