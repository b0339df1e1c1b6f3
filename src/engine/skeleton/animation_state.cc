/*
 * Advances animation tracks in two phases: Update first moves every track and gathers what
 * happened, then raises the events. Each track's since_start is its clock, copied to the current
 * entry's TrackTime and compared with the next entry's Delay. Progress counters live in the entry,
 * so Collect resumes where the last update ended.
 */
#include "engine/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const std::string& name, bool loop) {
  // Missing skeleton data counts as an unknown animation. Callers touch the track only after this
  // succeeds.
  auto duration = data_ ? data_->Duration(name) : std::nullopt;
  if (!duration) {
    Log::Warning("Animation not found: " + name);
    return nullptr;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->Animation = name;
  entry->TrackIndex = track;
  entry->Loop = loop;
  entry->AnimationEnd = *duration;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  auto entry = MakeEntry(track, name, loop);
  if (!entry) return nullptr;
  Track& t = tracks_[track];
  t.current = entry;
  t.queue.clear();
  t.since_start = 0;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                                         float delay) {
  auto entry = MakeEntry(track, name, loop);
  if (!entry) return nullptr;
  Track& t = tracks_[track];
  // The last entry in line counts, even a current one that has finished.
  const TrackEntry* previous = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  // After a 2-second animation, delay 0 starts at 2 and -0.5 at 1.5; -3 would give -1 and is
  // raised to 0.
  if (previous && delay <= 0) delay += previous->AnimationEnd;
  entry->Delay = delay < 0 ? 0 : delay;
  if (!previous) {
    t.current = entry;
    // A delay of 1 starts the clock at -1, and Update holds the entry until it reaches 0.
    // GetCurrent already returns it.
    t.since_start = -entry->Delay;
  } else {
    t.queue.push_back(entry);
  }
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetEmptyAnimation(int track, float mix_duration) {
  auto entry = std::make_shared<TrackEntry>();
  entry->Animation = "<empty>";
  entry->TrackIndex = track;
  entry->MixDuration = mix_duration;
  Track& t = tracks_[track];
  t.current = entry;
  t.queue.clear();
  t.since_start = 0;
  return entry;
}

void AnimationState::ClearTracks() {
  tracks_.clear();
}

void AnimationState::ClearTrack(int track) {
  tracks_.erase(track);
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  auto it = tracks_.find(track);
  return it == tracks_.end() ? nullptr : it->second.current;
}

// For a 1-second loop at track time 2.3, local runs 2.3, 1.3, 0.3: two full rounds with
// completions, then the events up to 0.3.
void AnimationState::Collect(const std::shared_ptr<TrackEntry>& entry, std::vector<Occurrence>& out) const {
  TrackEntry& e = *entry;
  if (e.Animation == "<empty>") return;
  static const std::vector<SkeletonEvent> none;
  const std::vector<SkeletonEvent>& events = data_ ? data_->Events(e.Animation) : none;
  const float end = e.AnimationEnd;
  while (true) {
    if (end > 0 && !e.Loop && e.completions > 0) return;
    const float local = end > 0 ? e.TrackTime - static_cast<float>(e.completions) * end : e.TrackTime;
    const float reached = end > 0 ? std::min(local, end) : local;
    // Relies on events sorted by time, as it stops at the first later one. An event exactly at the
    // end comes before the completion.
    for (; e.events_in_loop < events.size() && events[e.events_in_loop].time <= reached; ++e.events_in_loop)
      out.push_back({entry, events[e.events_in_loop].name, false});
    // An animation without duration never completes.
    if (end <= 0 || local < end) return;
    ++e.completions;
    e.events_in_loop = 0;
    out.push_back({entry, {}, true});
  }
}

void AnimationState::Update(float dt) {
  std::vector<Occurrence> happened;
  for (auto& [index, t] : tracks_) {
    if (!t.current) continue;
    float step = dt * TimeScale * t.current->TimeScale;
    t.since_start += step;
    if (t.since_start < 0) continue;
    t.current->TrackTime = t.since_start;
    // Collected before the switch below, so the outgoing entry's last events are kept.
    Collect(t.current, happened);
    while (!t.queue.empty() && t.since_start >= t.queue.front()->Delay) {
      // The excess carries over: with Delay 1 and the clock at 1.2, the new entry starts at 0.2.
      float over = t.since_start - t.queue.front()->Delay;
      t.current = t.queue.front();
      t.queue.erase(t.queue.begin());
      t.since_start = over;
      t.current->TrackTime = over;
    }
  }
  // Raised after the loop, so listeners may set or clear tracks without disturbing the iteration.
  // The shared pointers keep replaced entries alive.
  for (auto& o : happened) {
    if (o.complete)
      Complete.InvokeLogged("in an animation Complete listener", o.entry);
    else
      Event.InvokeLogged("in an animation Event listener", o.entry, o.name);
  }
}

}  // namespace engine
