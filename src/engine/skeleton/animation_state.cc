#include "engine/skeleton/animation_state.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/skeleton/skeleton_data.h"

namespace engine {

std::shared_ptr<TrackEntry> AnimationState::MakeEntry(int track, const std::string& name, bool loop) {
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
  const TrackEntry* previous = !t.queue.empty() ? t.queue.back().get() : t.current.get();
  if (previous && delay <= 0) delay += previous->AnimationEnd;
  entry->Delay = delay < 0 ? 0 : delay;
  if (!previous) {
    t.current = entry;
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

void AnimationState::Update(float dt) {
  std::vector<std::shared_ptr<TrackEntry>> completed;
  for (auto& [index, t] : tracks_) {
    if (!t.current) continue;
    float step = dt * TimeScale * t.current->TimeScale;
    t.since_start += step;
    if (t.since_start < 0) continue;
    TrackEntry& e = *t.current;
    e.TrackTime = t.since_start;
    if (e.AnimationEnd > 0 && e.Animation != "<empty>") {
      int due = e.Loop ? static_cast<int>(std::floor(e.TrackTime / e.AnimationEnd)) : (e.TrackTime >= e.AnimationEnd ? 1 : 0);
      while (e.completions < due) {
        ++e.completions;
        completed.push_back(t.current);
      }
    }
    while (!t.queue.empty() && t.since_start >= t.queue.front()->Delay) {
      float over = t.since_start - t.queue.front()->Delay;
      t.current = t.queue.front();
      t.queue.erase(t.queue.begin());
      t.since_start = over;
      t.current->TrackTime = over;
    }
  }
  for (auto& entry : completed) Complete.InvokeLogged("in an animation Complete listener", entry);
}

}  // namespace engine
