// AnimationState and TrackEntry: the playing animations of a skeleton, by track.
//
// SetAnimation(track, name, loop) replaces what the track plays now and clears its queue;
// AddAnimation(track, name, loop, delay) queues an entry that starts `delay` seconds after the
// previous entry started (delay <= 0: the previous entry's duration plus delay; the first entry on an
// empty track starts after `delay`); SetEmptyAnimation(track, mix) plays the empty animation (no
// duration) with that mix duration. Entries are shared with the scripts.
//
// Update(dt) advances each track: an entry's trackTime grows by dt x timeScale; every time it reaches
// the end of the animation (once, or at each multiple of the duration for a looping entry) Complete
// is raised with the entry; a queued entry takes over when its start comes. Each of the animation's
// events is raised on Event once per play (per loop for a looping entry) when the entry's time in
// the animation reaches the event's time. Events and completions are raised in time order: the
// events of a loop, its completion, then the next loop's. An unknown animation name
// makes SetAnimation/AddAnimation return null with a warning and change nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/delegate.h"

namespace engine {

class SkeletonDataAsset;

struct TrackEntry {
  std::string Animation;  // the animation's name; "<empty>" for the empty animation
  int TrackIndex = 0;
  bool Loop = false;
  float Delay = 0;
  float TrackTime = 0;
  float AnimationStart = 0;
  float AnimationEnd = 0;  // the animation's duration in seconds
  float MixDuration = 0;
  float TimeScale = 1;
  int completions = 0;
  size_t events_in_loop = 0;  // events of the current loop already raised
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonDataAsset> data) : data_(std::move(data)) {}

  std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
  std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mix_duration);
  void ClearTracks();
  void ClearTrack(int track);
  // What the track plays now, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;

  void Update(float dt);

  float TimeScale = 1;
  Delegate<void(std::shared_ptr<TrackEntry>)> Complete;
  Delegate<void(std::shared_ptr<TrackEntry>, const std::string& name)> Event;

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::vector<std::shared_ptr<TrackEntry>> queue;
    float since_start = 0;  // seconds since `current` started
  };
  std::shared_ptr<TrackEntry> MakeEntry(int track, const std::string& name, bool loop);
  struct Occurrence {
    std::shared_ptr<TrackEntry> entry;
    std::string name;  // of the event; empty for a completion
    bool complete = false;
  };
  // Appends, in time order, the events and completions of `entry` that its track time has reached
  // and that have not happened yet.
  void Collect(const std::shared_ptr<TrackEntry>& entry, std::vector<Occurrence>& out) const;

  std::shared_ptr<const SkeletonDataAsset> data_;
  std::map<int, Track> tracks_;
};

}  // namespace engine
