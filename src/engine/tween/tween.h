// Tween: a value animated over time, the base of tweeners (one value) and sequences (tweens placed
// on a time line). Tweens are made by the functions of tweeners.h and sequence.h and run in the
// tween phase of the frame (tween_manager.h), in scaled time.
//
// Time line of a tween: `delay` seconds of waiting, then `loops` runs of `duration` seconds each
// (-1: for ever). When the delay ends the tweener takes its start values from its target (so a
// tween made now and delayed starts from wherever the target is then) and OnStart runs. Each frame
// the eased fraction of the current loop is applied and OnUpdate runs; at each loop's end
// OnStepComplete runs; at the end OnComplete runs and the tween is killed. Loops restart from the
// start, go back and forth (Yoyo) or continue from where the last one ended (Incremental). The last
// step writes the exact end value: an eased fraction of exactly 1 writes the end value itself and
// exactly 0 the start value, not a computed blend.
//
// A tween that has a target (a scene object, a component, any engine object) is killed silently when
// the target dies. A callback that throws is logged and the tween goes on. Handles are shared
// pointers: a killed tween stays readable (active() false) while someone holds it.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/base/animation_curve.h"
#include "engine/scene/object.h"
#include "engine/tween/ease.h"

namespace engine::tween {

enum class LoopType { Restart = 0, Yoyo = 1, Incremental = 2 };

using Callback = std::function<void()>;

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Options; each returns the tween so that calls chain. Negative delays and durations count as 0.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Ease by a curve over [0, 1] (ease 37).
  Tween& SetEase(AnimationCurve curve);
  // The Flash family's count of flashes.
  Tween& SetFlashes(int flashes);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is an offset from the start value taken when the delay ends.
  Tween& SetRelative(bool relative = true);
  Tween& SetTarget(const Object* target);
  Tween& OnStart(Callback callback);
  Tween& OnUpdate(Callback callback);
  Tween& OnStepComplete(Callback callback);
  Tween& OnComplete(Callback callback);
  Tween& OnKill(Callback callback);

  // Ends the tween; with `complete` it first jumps to its end (values and OnComplete). A tween inside
  // a sequence is killed with the sequence.
  void Kill(bool complete = false);
  // Jumps to the end (infinite loops: the end of the current loop) and kills the tween.
  void Complete();
  void Pause() { paused_ = true; }
  void Play() { paused_ = false; }

  bool active() const { return !killed_; }
  bool playing() const { return !killed_ && !paused_; }
  bool started() const { return started_; }
  bool completed() const { return completed_; }
  float delay() const { return delay_; }
  float duration() const { return duration_; }
  int loops() const { return loops_; }
  LoopType loop_type() const { return loop_type_; }
  bool relative() const { return relative_; }
  Ease ease() const { return ease_; }
  // Delay plus every loop; infinity for infinite loops.
  double FullDuration() const;
  // Seconds since the tween was made (the delay included).
  double position() const { return position_; }
  const Handle<Object>& target() const { return target_; }
  bool has_target() const { return has_target_; }
  // The eased fraction for t in [0, 1] with this tween's ease.
  double Eased(double t) const;

  // Moves to `position` seconds from the start of the delay, applying values and running the
  // callbacks that the move crosses. Used by the manager and by sequences.
  void Goto(double position);
  // Advances by `dt` seconds (nothing while paused or killed); kills the tween when it completes.
  void Advance(double dt);

 protected:
  explicit Tween(float duration);

  // Takes the start values when the delay ends (once).
  virtual void Startup() {}
  // Applies the value for eased fraction `eased` of loop `loop` (0-based). `at_start` / `at_end` are
  // set when the fraction is exactly the start or the end, so the value written is exact.
  virtual void Apply(double eased, int loop, bool at_start, bool at_end) = 0;
  // False when the target the tween writes to is gone.
  virtual bool Writable() const;
  // Runs once when the tween dies.
  virtual void OnKilled() {}

  void set_duration(float seconds);

 private:
  friend class Sequence;
  friend class Manager;
  void Fire(const Callback& callback, const char* what);
  void MarkKilled();

  float delay_ = 0;
  float duration_ = 0;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  int flashes_ = 1;
  std::optional<AnimationCurve> curve_;
  bool relative_ = false;
  Handle<Object> target_;
  bool has_target_ = false;

  double position_ = 0;
  int completed_loops_ = 0;
  bool started_ = false;
  bool completed_ = false;
  bool paused_ = false;
  bool killed_ = false;
  bool in_sequence_ = false;

  Callback on_start_, on_update_, on_step_complete_, on_complete_, on_kill_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine::tween
