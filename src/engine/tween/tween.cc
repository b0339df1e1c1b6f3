/*
 * Turns a position in seconds into a loop number, an eased fraction and the callbacks due for one
 * animated value. Each frame Advance adds the time step and calls Goto, which has the subclass
 * take its start values once, write a value through Apply, and then fires the callbacks. Kill and
 * a dead target both end in MarkKilled, which reports to the manager. A callback may kill the
 * tween, so killed_ is tested again before the work goes on.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "engine/base/log.h"
#include "engine/tween/tween_manager.h"

namespace engine::tween {

Tween::Tween(float duration) {
  set_duration(duration);
}

Tween::~Tween() = default;

void Tween::set_duration(float seconds) {
  // NaN fails the first test and infinity the second, so both become 0 and Goto divides only by a
  // finite, positive duration.
  duration_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease == Ease::Unset ? Ease::OutQuad : ease;
  return *this;
}

Tween& Tween::SetEase(AnimationCurve curve) {
  ease_ = Ease::InternalCustom;
  curve_ = std::move(curve);
  return *this;
}

Tween& Tween::SetFlashes(int flashes) {
  flashes_ = flashes < 1 ? 1 : flashes;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loop_type_ = type;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::SetTarget(const Object* target) {
  target_ = Handle<Object>(target);
  // Kept beside the handle so that Writable can tell a target that died from one that was never
  // set.
  has_target_ = target != nullptr;
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  on_start_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  on_update_ = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
  on_step_complete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  on_complete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  on_kill_ = std::move(callback);
  return *this;
}

double Tween::FullDuration() const {
  // Endless loops of no duration fall through and count as one run. With delay 1, duration 2 and 3
  // loops the result is 7.
  if (loops_ < 0 && duration_ > 0) return std::numeric_limits<double>::infinity();
  return double{delay_} + double{duration_} * std::max(loops_, 1);
}

double Tween::Eased(double t) const {
  if (ease_ == Ease::InternalCustom && curve_) return curve_->Evaluate(static_cast<float>(t));
  return EaseValue(ease_, t, flashes_);
}

bool Tween::Writable() const {
  return !has_target_ || target_.alive();
}

void Tween::Fire(const Callback& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Log::Exception(e.what(), what);
  } catch (...) {
    Log::Exception("unknown exception", what);
  }
}

void Tween::Goto(double position) {
  if (killed_) return;
  if (!Writable()) {
    Kill();
    return;
  }
  position_ = std::max(position, 0.0);
  const double t = position - delay_;
  if (t < 0) {
    // Rewound into the delay (inside a sequence): back to the start values.
    if (started_) Apply(0, 0, true, false);
    return;
  }
  if (!started_) {
    // Not reset by a rewind into the delay, so a second run forward keeps the first start values
    // and does not repeat OnStart.
    started_ = true;
    Startup();
    Fire(on_start_, "in a tween's OnStart");
    if (killed_) return;
  }
  const double d = duration_;
  // A tween of no duration has one step that ends it; infinite loops of no duration end too.
  const int loops = (loops_ < 0 && d > 0) ? -1 : std::max(loops_, 1);
  int loop = 0;
  double local = d;
  bool done = false;
  if (d <= 0) {
    loop = loops - 1;
    done = true;
  } else {
    // With duration 2 and 3 loops, t = 3 gives loop 1 at local 1; t = 4 gives loop 2 at local 0,
    // moved back to loop 1 at local 2; t = 7 is held at loop 2, local 2, and is done.
    loop = static_cast<int>(std::floor(t / d));
    local = t - loop * d;
    if (loops > 0 && loop >= loops) {
      loop = loops - 1;
      local = d;
      done = true;
    } else if (loop > 0 && local == 0) {
      // The exact end of a loop belongs to that loop.
      --loop;
      local = d;
    }
  }
  double fraction = d > 0 ? local / d : 1.0;
  if (loop_type_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
  const double eased = Eased(fraction);
  // The exact flags follow the eased result, not the time: a Yoyo tween of two loops ends at
  // fraction 0 and so normally on the start value.
  Apply(eased, loop_type_ == LoopType::Incremental ? loop : 0, eased == 0.0, eased == 1.0);
  Fire(on_update_, "in a tween's OnUpdate");
  if (killed_) return;
  const int finished_loops = done ? loops : loop;
  // One long step can cross several loops, so the count catches up one callback at a time.
  while (completed_loops_ < finished_loops && !killed_) {
    ++completed_loops_;
    Fire(on_step_complete_, "in a tween's OnStepComplete");
  }
  if (killed_) return;
  if (done && !completed_) {
    completed_ = true;
    Fire(on_complete_, "in a tween's OnComplete");
  }
}

void Tween::Advance(double dt) {
  if (killed_ || paused_) return;
  Goto(position_ + std::max(dt, 0.0));
  if (completed_ && !killed_ && !in_sequence_) Kill();
}

void Tween::Complete() {
  if (killed_) return;
  // For endless loops with delay 1, duration 2 and position 4, the end is 1 + 2 * (1 + 1) = 5, and
  // OnComplete does not run.
  double end = FullDuration();
  if (!std::isfinite(end))
    end = delay_ + duration_ * (std::floor(std::max(position_ - delay_, 0.0) / duration_) + 1);
  if (!started_ || position_ < end) Goto(end);
  if (!in_sequence_) Kill();
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) {
    Complete();
    if (killed_) return;
  }
  MarkKilled();
}

void Tween::MarkKilled() {
  if (killed_) return;
  // Set before the callbacks, so a Kill made from OnKill returns at once. Manager::Removed comes
  // last because it may drop the list's reference to this tween.
  killed_ = true;
  OnKilled();
  Fire(on_kill_, "in a tween's OnKill");
  Manager::Removed(this);
}

}  // namespace engine::tween
