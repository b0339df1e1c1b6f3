/*
 * Keeps one single-channel clip as a ring that decoded samples are written into, and drives the
 * audio source that plays it. Awake and SetSampleRate both install their clip through PutClip, so
 * the clip, the source's state and the write position change together. BufferAudio then appends at
 * writeHead_, and Play starts the source without touching the clip.
 */
#include "voice/kestro_audio_player.h"

#include <stdexcept>

#include "engine/scene/game_object.h"
#include "voice/containers/temp_array.h"

namespace tabla::voice {

void KestroAudioPlayer::Awake() {
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  source_ = engine::Handle<engine::AudioSource>(source);
  // source_ has to be set before this call, because PutClip reaches the audio source through it.
  PutClip(engine::AudioClip::Create("vc", 16000 * kRecordMaxLength, 1, 16000, false));
  source->spatialBlend = IsThreeDimensional ? 1.0f : 0.0f;
}

void KestroAudioPlayer::OnDestroy() {
  // The source may already be gone or carry a clip set elsewhere; it is cleared only while it
  // still holds this player's clip.
  if (source_ && source_->clip() == playClip_) source_->set_clip(nullptr);
  playClip_.reset();
}

void KestroAudioPlayer::PutClip(std::shared_ptr<engine::AudioClip> clip) {
  playClip_ = std::move(clip);
  if (engine::AudioSource* source = source_.get()) {
    source->set_clip(playClip_);
    source->Stop();
    source->loop = false;
  }
  writeHead_ = 0;
  totalWritten_ = 0;
}

bool KestroAudioPlayer::PlayingSound() {
  return source_ && source_->isPlaying();
}

void KestroAudioPlayer::SetSampleRate(int sampleRate, int seconds) {
  if (seconds <= 0)
    throw std::invalid_argument("a voice message of " + std::to_string(seconds) + " seconds has no samples");
  std::string error;
  // The product is taken in 64 bits: 50000 seconds at 48000 Hz is 2400000000 samples, which would
  // overflow an int and is refused here.
  const int64_t samples = int64_t{seconds} * sampleRate;
  auto clip = samples > INT32_MAX
                  ? nullptr
                  : engine::AudioClip::Create("vc", static_cast<int>(samples), 1, sampleRate, false, &error);
  if (!clip) {
    throw std::invalid_argument("no clip of " + std::to_string(seconds) + " seconds at " +
                                std::to_string(sampleRate) + " Hz" + (error.empty() ? "" : ": " + error));
  }
  // Reached only once the new clip exists, so a throw leaves the old clip, rate and write head as
  // they were.
  frequency_ = sampleRate;
  PutClip(std::move(clip));
}

void KestroAudioPlayer::BufferAudio(std::span<const float> samples) {
  if (!playClip_ || samples.empty()) return;
  auto copy = TempArray<float>::Obtain(samples.size());
  std::copy(samples.begin(), samples.end(), copy.data());
  playClip_->SetData(copy.span(), writeHead_);
  const int64_t length = playClip_->samples();
  totalWritten_ += static_cast<int64_t>(samples.size());
  // In a clip of 640000 samples, 320 samples written at 639900 move the head to 640220 % 640000 =
  // 220, while totalWritten_ keeps counting without wrapping.
  writeHead_ = static_cast<int>((writeHead_ + static_cast<int64_t>(samples.size())) % length);
}

void KestroAudioPlayer::Play(const std::string&) {
  if (engine::AudioSource* source = source_.get()) source->Play();
}

}  // namespace tabla::voice
