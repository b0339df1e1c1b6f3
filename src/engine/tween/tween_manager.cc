/*
 * Keeps the process-wide list of running tweens and advances it once per frame from a world hook.
 * Callbacks run inside that pass and may add, kill or clear tweens, so the list is not compacted
 * until the pass is over: killed entries stay in place and are swept by Compact. The kill
 * functions share KillWhere and differ only in how they match a tween.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine::tween {
namespace {

struct State {
  std::vector<TweenPtr> running;
  size_t holes = 0;  // killed tweens still in `running`
  bool updating = false;
  std::vector<TweenPtr> cleared;  // what Clear dropped during an update, kept alive until it ends
};

State& S() {
  static State state;
  return state;
}

void Compact() {
  State& s = S();
  // Removed does not check that the tween is in the list, so the count serves only to tell whether
  // a sweep is needed.
  if (s.holes == 0 || s.updating) return;
  std::erase_if(s.running, [](const TweenPtr& t) { return !t || !t->active(); });
  s.holes = 0;
}

// Matches the object itself or a component on it, which is how a tween whose target is a transform
// is found from its object.
bool OwnedBy(const Tween& tween, const GameObject* object) {
  if (!tween.has_target()) return false;
  const Object* target = tween.target().get();
  if (!target) return false;
  if (target == object) return true;
  auto* component = dynamic_cast<const Component*>(target);
  return component && component->gameObject() == object;
}

template <class Match>
int KillWhere(Match match, bool complete) {
  // Over a copy: completing a tween runs callbacks that may make or kill others.
  std::vector<TweenPtr> chosen;
  for (const TweenPtr& t : S().running)
    if (t && t->active() && match(*t)) chosen.push_back(t);
  for (const TweenPtr& t : chosen) t->Kill(complete);
  Compact();
  // Counts the tweens matched at the start, including one that an earlier callback in the loop has
  // killed meanwhile.
  return static_cast<int>(chosen.size());
}

}  // namespace

void Manager::AddTween(const TweenPtr& tween) {
  if (tween) S().running.push_back(tween);
}

void Manager::Update(float dt) {
  State& s = S();
  // A callback that calls Update again gets no nested pass.
  if (s.updating) return;
  s.updating = true;
  const size_t n = s.running.size();
  // Indexes are used because a callback can append and reallocate the vector. The bound n leaves
  // appended tweens for the next pass, and the size test ends the loop when Clear empties the
  // list.
  for (size_t i = 0; i < n && i < s.running.size(); ++i) {
    // Killed tweens stay in the list, and cleared ones in `cleared`, until the update ends.
    Tween* t = s.running[i].get();
    if (t && t->active()) t->Advance(dt);
  }
  s.updating = false;
  s.cleared.clear();
  Compact();
}

void Manager::Removed(Tween* tween) {
  (void)tween;
  ++S().holes;
  Compact();
}

void Manager::Detach(Tween* tween) {
  State& s = S();
  auto it = std::find_if(s.running.begin(), s.running.end(),
                         [tween](const TweenPtr& t) { return t.get() == tween; });
  if (it == s.running.end()) return;
  // Erasing here would shift later tweens under the running index and skip one, so the slot is
  // only emptied.
  if (s.updating) {
    *it = nullptr;
    ++s.holes;
  } else {
    s.running.erase(it);
  }
}

int Manager::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  return KillWhere([target](const Tween& t) { return t.has_target() && t.target().get() == target; },
                   complete);
}

int Manager::KillObject(const GameObject* object, bool complete) {
  if (!object) return 0;
  return KillWhere([object](const Tween& t) { return OwnedBy(t, object); }, complete);
}

int Manager::KillAll(bool complete) {
  return KillWhere([](const Tween&) { return true; }, complete);
}

bool Manager::IsTweening(const Object* target) {
  for (const TweenPtr& t : S().running)
    if (t && t->active() && t->has_target() && t->target().get() == target) return true;
  return false;
}

size_t Manager::ActiveCount() {
  size_t n = 0;
  for (const TweenPtr& t : S().running)
    if (t && t->active()) ++n;
  return n;
}

void Manager::Clear() {
  State& s = S();
  for (TweenPtr& t : s.running)
    if (t) t->killed_ = true;
  // The tween now advancing may be the one whose callback called Clear, so the references are held
  // until the pass ends.
  if (s.updating) s.cleared.insert(s.cleared.end(), s.running.begin(), s.running.end());
  s.running.clear();
  s.holes = 0;
}

namespace {
void TweenPhase(World& world) {
  Manager::Update(static_cast<float>(world.frame_time().delta_time));
}
}  // namespace

void InstallTweenPhase() {
  World::AddFrameHook(FramePhase::kTween, &TweenPhase);
}

}  // namespace engine::tween
