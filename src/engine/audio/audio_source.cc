/*
 * Keeps time for clips that play without a sound device. Begin makes a Voice, Advance moves it to
 * the clock's position and collects its samples when it records, and Finish turns it into an entry
 * of plays_. Update retires voices that reached their end, while Play, Stop and the disable and
 * destroy hooks cut short those still running.
 */
#include "engine/audio/audio_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/resources.h"
#include "engine/audio/speaker.h"
#include "engine/base/log.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

double UnscaledNow() {
  World* world = World::Current();
  return world ? world->frame_time().unscaled_time : 0.0;
}

}  // namespace

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

AudioSource::Voice AudioSource::Begin(std::shared_ptr<AudioClip> clip, bool one_shot, bool loop) const {
  Voice voice;
  voice.clip = std::move(clip);
  voice.one_shot = one_shot;
  voice.loop = loop;
  voice.start_time = UnscaledNow();
  // Fixed for the whole play, so a Speaker switched on halfway does not yield a file missing its
  // beginning.
  voice.record = Speaker::enabled();
  return voice;
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning(fmt::format("AudioSource on '{}': Play without a clip", object_name()));
    return;
  }
  // The old play is finished first, since the assignment below would drop it without a record.
  if (main_) Finish(*main_, true);
  main_ = Begin(clip_, false, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip) {
  if (!clip) {
    Log::Warning(fmt::format("AudioSource on '{}': PlayOneShot without a clip", object_name()));
    return;
  }
  shots_.push_back(Begin(std::move(clip), true, false));
}

void AudioSource::Stop() {
  AdvanceAll();
  if (main_) Finish(*main_, true);
  main_.reset();
  auto shots = std::move(shots_);
  shots_.clear();
  for (auto& shot : shots) Finish(shot, true);
}

int64_t AudioSource::FramesBy(const Voice& voice) {
  // The bias stops a product such as 47999.99999999, left by rounding in the clock, from flooring
  // to 47999. The maximum below covers a clock that is behind the start time.
  const int64_t played =
      static_cast<int64_t>(std::floor((UnscaledNow() - voice.start_time) * voice.clip->frequency() + 1e-6));
  return std::max<int64_t>(played, 0);
}

bool AudioSource::isPlaying() const {
  // Asks the clock and not voice.played, so the answer is right between updates too.
  auto runs = [](const Voice& v) { return v.loop || FramesBy(v) < v.clip->samples(); };
  if (main_ && runs(*main_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), runs);
}

int64_t AudioSource::timeSamples() const {
  if (!main_) return 0;
  const int64_t frames = FramesBy(*main_);
  // 2500 frames into a looping 1000-frame clip gives 500. A finished play reads as the full length
  // until it is retired, then as 0.
  return main_->loop ? frames % main_->clip->samples() : std::min<int64_t>(frames, main_->clip->samples());
}

bool AudioSource::Advance(Voice& voice) {
  const int64_t length = voice.clip->samples();
  int64_t now = FramesBy(voice);
  const bool ended = !voice.loop && now >= length;
  if (!voice.loop) now = std::min(now, length);
  if (now <= voice.played) return ended;
  if (voice.record) {
    // Past the cap samples stops growing while played goes on counting.
    const int64_t kept = std::min(now, kMaxWrittenFrames);
    if (kept > voice.played) {
      const size_t channels = static_cast<size_t>(voice.clip->channels());
      const size_t start = voice.samples.size();
      voice.samples.resize(static_cast<size_t>(kept) * channels);
      // Fetches the frames since the last call: with played at 800 and now at 1600 in stereo,
      // samples grows from 1600 to 3200 values and the read starts at frame 800.
      voice.clip->GetData(voice.samples.data() + start, voice.samples.size() - start,
                          static_cast<int>(voice.played % length));
    }
  }
  voice.played = now;
  return ended;
}

void AudioSource::Finish(Voice& voice, bool stopped) {
  // Collects the last frames and tells whether the clip had already run out, in which case even a
  // Stop is recorded as a normal end.
  const bool ended = Advance(voice);
  AudioPlay play{voice.clip->name(), voice.clip->frequency(), voice.clip->channels(), voice.one_shot,
                 voice.loop,         stopped && !ended,       voice.start_time,       voice.played};
  if (voice.record) {
    if (auto file = Speaker::Write(voice.clip->name(), voice.samples, voice.clip->channels(),
                                   voice.clip->frequency())) {
      play.file = *file;
    }
  }
  plays_.push_back(std::move(play));
}

void AudioSource::AdvanceAll() {
  if (main_ && Advance(*main_)) {
    Finish(*main_, false);
    main_.reset();
  }
  for (size_t i = 0; i < shots_.size();) {
    // Erasing shifts the next voice into slot i, so i grows only when one stays. The voice is
    // moved out first because erase destroys it.
    if (Advance(shots_[i])) {
      Voice done = std::move(shots_[i]);
      shots_.erase(shots_.begin() + static_cast<std::ptrdiff_t>(i));
      Finish(done, false);
    } else {
      ++i;
    }
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::Update() {
  AdvanceAll();
}

void AudioSource::OnDisable() {
  Stop();
}

void AudioSource::OnDestroy() {
  Stop();
}

void RegisterAudioTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry::AddComponent<AudioSource>()
      .Field("loop", &AudioSource::loop)
      .Field("spatialBlend", &AudioSource::spatialBlend)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Setter("clip", [](AudioSource& source, const nlohmann::json& value, const FieldContext&) {
        const std::string path = value.get<std::string>();
        auto clip = Resources::LoadAudioClip(path);
        if (!clip) throw TypeError("no built-in audio clip '" + path + "'");
        source.set_clip(std::move(clip));
      });
}

}  // namespace engine
