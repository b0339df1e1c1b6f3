// AudioSource: a component that plays audio clips, headless. A play advances with the frame clock's
// unscaled time at the clip's rate: started at unscaled time t0 it has played floor((t - t0) * rate)
// frames at time t, and a non-looping play ends at the clip's end (a looping one only on Stop).
//
// Play() starts the clip from its start (a play in progress stops first); PlayOneShot(clip) plays a
// clip once beside it without touching `clip` or `loop`. Stop() stops every play. Changing the clip,
// disabling the component or destroying it stops its plays too; isPlaying is true while any play runs.
// With playOnAwake set (the default), a source that has a clip starts playing when it is enabled.
//
// Every play that ends or stops is recorded in plays(): the clip's name, rate and channels, whether it
// was a one-shot or looped, whether it was stopped before its end, its start time and the frames
// played. While the Speaker has a folder, the play's samples (as they were when played) also go to a
// WAV file there; at most kMaxWrittenFrames frames of one play are written.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

struct AudioPlay {
  std::string clip;
  int frequency = 0;
  int channels = 0;
  bool one_shot = false;
  bool looped = false;
  bool stopped = false;  // stopped before the clip's end (always so for a looping play)
  double start_time = 0;
  int64_t frames = 0;
  std::filesystem::path file;  // the speaker's file, when one was written
};

class AudioSource final : public Component {
 public:
  ENGINE_OBJECT_TYPE("AudioSource")
  // 10 minutes of 48 kHz mono.
  static constexpr int64_t kMaxWrittenFrames = int64_t{48000} * 600;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Stops the plays in progress when the clip changes.
  void set_clip(std::shared_ptr<AudioClip> clip);

  bool loop = false;
  float spatialBlend = 0;
  bool playOnAwake = true;

  // Logs a warning and does nothing without a clip.
  void Play();
  void PlayOneShot(std::shared_ptr<AudioClip> clip);
  void Stop();
  bool isPlaying() const;
  // The frames the main play has played so far (0 when it does not play).
  int64_t timeSamples() const;

  const std::vector<AudioPlay>& plays() const { return plays_; }

 protected:
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    bool one_shot = false;
    bool loop = false;
    double start_time = 0;
    int64_t played = 0;
    bool record = false;  // the speaker was on when it started
    std::vector<float> samples;
  };

  Voice Begin(std::shared_ptr<AudioClip> clip, bool one_shot, bool loop) const;
  // Frames played by now, without the end of a non-looping play.
  static int64_t FramesBy(const Voice& voice);
  // Brings the play up to now; true when it reached its end.
  static bool Advance(Voice& voice);
  void Finish(Voice& voice, bool stopped);
  void AdvanceAll();

  std::shared_ptr<AudioClip> clip_;
  std::optional<Voice> main_;
  std::vector<Voice> shots_;
  std::vector<AudioPlay> plays_;
};

// Registers AudioSource (fields "loop", "spatialBlend", "playOnAwake" and "clip", a built-in resource
// path) with the type registry. Idempotent.
void RegisterAudioTypes();

}  // namespace engine
