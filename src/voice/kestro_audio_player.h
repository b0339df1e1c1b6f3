// IAudioPlayer and KestroAudioPlayer: the component that owns the clip a voice message decodes into
// and plays it on the audio source of its scene object.
//
// When it is created it makes the first clip "vc" (16000 * 40 samples at 16000 Hz), adds an audio
// source when its object has none, puts the clip on it, stops it, switches looping off and sets the
// spatial blend (1 when IsThreeDimensional, else 0); so a Decode in the frame of MicrophoneManager's
// creation finds the source. Destroyed, it destroys its clip.
//
// SetSampleRate(rate, seconds) replaces the clip with a new single-channel "vc" of seconds * rate
// samples at that rate (the old clip is destroyed; a script's reference to it reads as destroyed),
// stops the source and rewinds the write head; seconds <= 0 or a clip beyond the engine's limits
// throws std::invalid_argument. BufferAudio(samples) writes at the write head, wrapping around the
// clip's end. Play(filePath) plays the source (the path is not used).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"

namespace tabla::voice {

class IAudioPlayer {
 public:
  virtual ~IAudioPlayer() = default;
  virtual bool PlayingSound() = 0;
  virtual void SetSampleRate(int sampleRate, int seconds) = 0;
  virtual void BufferAudio(std::span<const float> samples) = 0;
  virtual void Play(const std::string& filePath) = 0;
  virtual engine::AudioClip* GetAudioClip() = 0;
};

class KestroAudioPlayer final : public engine::Component, public IAudioPlayer {
 public:
  ENGINE_OBJECT_TYPE("KestroAudioPlayer")
  // LocalVoiceController.RecordMaxLength: the seconds of the first clip.
  static constexpr int kRecordMaxLength = 40;

  bool IsThreeDimensional = false;

  bool PlayingSound() override;
  void SetSampleRate(int sampleRate, int seconds) override;
  void BufferAudio(std::span<const float> samples) override;
  void Play(const std::string& filePath) override;
  engine::AudioClip* GetAudioClip() override { return playClip_.get(); }

  int frequency() const { return frequency_; }
  int writeHead() const { return writeHead_; }
  int64_t totalWritten() const { return totalWritten_; }
  engine::AudioSource* source() const { return source_.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PutClip(std::shared_ptr<engine::AudioClip> clip);

  int frequency_ = 16000;
  int writeHead_ = 0;
  int64_t totalWritten_ = 0;
  std::shared_ptr<engine::AudioClip> playClip_;
  engine::Handle<engine::AudioSource> source_;
};

}  // namespace tabla::voice
