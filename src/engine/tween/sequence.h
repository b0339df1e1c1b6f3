// Sequence: tweens, intervals and callbacks placed on one time line and run as one tween.
//
//   auto s = tween::MakeSequence();
//   s->Append(tween::LocalMove(t, a, 1)).Join(tween::Scale(t, b, 1)).AppendInterval(0.5f)
//     .AppendCallback([] { ... });
//
// A tween placed in a sequence leaves the manager and belongs to the sequence: its own delay
// shifts it on the time line, its loops count (infinite loops as one), and it is killed with the
// sequence. Append places after everything so far, Join at the start of the last placed tween,
// Insert at a given time. The sequence's own ease (Linear unless set) shapes its time line; its
// loops replay the whole line. Callbacks run when the time line passes their time going forward.
#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace engine::tween {

class Sequence final : public Tween {
 public:
  Sequence();

  Sequence& Append(const TweenPtr& tween);
  Sequence& Join(const TweenPtr& tween);
  Sequence& Insert(float at, const TweenPtr& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float at, Callback callback);

  size_t size() const { return items_.size(); }

 private:
  struct Item {
    TweenPtr tween;  // null for a callback
    Callback callback;
    double at = 0;
  };
  void Place(double at, const TweenPtr& tween);
  void Apply(double eased, int loop, bool at_start, bool at_end) override;
  void OnKilled() override;

  std::vector<Item> items_;
  double last_start_ = 0;
  double local_ = 0;  // the time line's position at the last step
};

std::shared_ptr<Sequence> MakeSequence();

}  // namespace engine::tween
