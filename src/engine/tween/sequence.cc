/*
 * Plays tweens and callbacks from one time line by giving each child its own local time. Place
 * takes a tween from the manager and stretches the duration to cover it. Apply turns eased
 * progress into a time line position, moves the children and fires the callbacks just passed.
 * OnKilled hands the end on to the children.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tween_manager.h"

namespace engine::tween {
namespace {
double Span(const Tween& t) {
  const double full = t.FullDuration();
  // An endlessly looping tween has no finite length, so one pass plus its delay is counted.
  return std::isfinite(full) ? full : double{t.delay()} + t.duration();
}
}  // namespace

Sequence::Sequence() : Tween(0) {
  SetEase(Ease::Linear);
}

std::shared_ptr<Sequence> MakeSequence() {
  return Manager::Add(std::make_shared<Sequence>());
}

void Sequence::Place(double at, const TweenPtr& tween) {
  // A tween that is null, dead, already placed or this sequence itself is ignored.
  if (!tween || !tween->active() || tween->in_sequence_ || tween.get() == this) return;
  Manager::Detach(tween.get());
  tween->in_sequence_ = true;
  items_.push_back({tween, nullptr, at});
  // Join reads this. Callbacks and intervals leave it alone, so a Join after them still lines up
  // with the last tween.
  last_start_ = at;
  set_duration(static_cast<float>(std::max<double>(duration(), at + Span(*tween))));
}

Sequence& Sequence::Append(const TweenPtr& tween) {
  Place(duration(), tween);
  return *this;
}

Sequence& Sequence::Join(const TweenPtr& tween) {
  Place(last_start_, tween);
  return *this;
}

Sequence& Sequence::Insert(float at, const TweenPtr& tween) {
  Place(std::max(at, 0.0f), tween);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (seconds > 0) set_duration(duration() + seconds);
  return *this;
}

Sequence& Sequence::AppendCallback(Callback callback) {
  return InsertCallback(duration(), std::move(callback));
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
  const double when = std::max(at, 0.0f);
  items_.push_back({nullptr, std::move(callback), when});
  set_duration(static_cast<float>(std::max<double>(duration(), when)));
  return *this;
}

void Sequence::Apply(double eased, int, bool at_start, bool at_end) {
  const double d = duration();
  const double local = at_end ? d : at_start ? 0.0 : eased * d;
  // A callback fires once its time lies after from and not after local: a step from 0.4 to 0.6
  // fires one at 0.5.
  const bool forward = local >= local_;
  const double from = local_;
  local_ = local;
  // Held for the step: a callback may kill the sequence.
  const auto self = shared_from_this();
  for (size_t i = 0; i < items_.size() && active(); ++i) {
    Item& item = items_[i];
    if (item.tween) {
      item.tween->Goto(local - item.at);
    } else if (forward && item.at <= local && (item.at > from || (from == 0 && item.at == 0 && !at_start))) {
      Fire(item.callback, "in a sequence's callback");
    }
  }
}

}  // namespace engine::tween

namespace engine::tween {
void Sequence::OnKilled() {
  for (Item& item : items_)
    if (item.tween) item.tween->MarkKilled();
}
}  // namespace engine::tween
