// VoiceControllerBase: a component that joins a microphone (the AudioInputDeviceBase of its object),
// a codec and a speaker (the IAudioPlayer of its object).
//
// When it is created it builds a SpeexCodec with the static VBR and Quality of that moment (so scripts
// set them before the first MicrophoneManager.Instance()), finds its companions (a missing one is
// logged as "No audio input component attached to speaker" or "No audio output component attached to
// speaker", and then nothing is subscribed) and, when it is local, listens to the microphone's four
// events. Destroyed, it stops listening and stops the microphone.
//
// Encoding (OnMicrophoneDataReady): chunks go into the codec; each whole frame it encodes gets the
// next frame number (from 0 at each recording start) and goes to OnAudioDataEncoded.
//
// Playback (ReceiveAudioData): a local controller with DebugAudio off ignores frames; a frame numbered
// below the next expected one is late or repeated and ignored. Unless Mute is set the frame is decoded
// into the speaker, after one concealment frame per missing number when the speaker is playing (at
// most a clip's worth). The next expected number becomes the frame's + 1, muted or not.
//
// Each recording start empties the codec's accumulator and renews its encoders, so a message never
// opens with the end of the last one; ResetPlayback (at each Decode) renews the decoders and the
// expected number, so each message decodes the same whatever came before.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/base/delegate.h"
#include "engine/scene/component.h"
#include "voice/audio_input_device_base.h"
#include "voice/codec/speex_codec.h"
#include "voice/kestro_audio_player.h"
#include "voice/voice_packet_wrapper.h"

namespace tabla::voice {

class VoiceControllerBase : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("VoiceControllerBase")

  static inline int32_t Quality = 4;
  static inline bool VBR = false;

  bool DebugAudio = true;
  bool Mute = false;

  AudioInputDeviceBase* AudioInputDevice() const { return microphone_.get(); }
  IAudioPlayer* AudioOutputDevice() const;
  IAudioCodec* codec() const { return codec_.get(); }

  // Stores and returns the engine's time in seconds.
  float RecordeStartTime();
  // The engine's time less the stored time.
  float CalcEndTime() const;

  virtual bool IsLocal() const { return false; }

  uint64_t nextFrameIndex() const { return nextFrameIndex_; }
  uint64_t nextExpectedIndex() const { return nextExpectedIndex_; }

  void ReceiveAudioData(const VoicePacketWrapper& frame);

 protected:
  void Awake() override;
  void OnDestroy() override;

  virtual void RecordingStart();
  virtual void NoRecordingPermission() {}
  virtual void RecordingEnd(int length) { (void)length; }
  virtual void OnAudioDataEncoded(VoicePacketWrapper&& frame) { (void)frame; }
  virtual std::unique_ptr<IAudioCodec> GetCodec();
  virtual void OnMicrophoneDataReady(std::span<const float> samples, int frequency);
  virtual void OnRecordingFinish() {}

  void ResetPlayback();

  uint64_t nextFrameIndex_ = 0;
  uint64_t nextExpectedIndex_ = 0;
  float startTime_ = 0;

 private:
  void Subscribe();
  void Unsubscribe();

  engine::Handle<AudioInputDeviceBase> microphone_;
  engine::Handle<engine::Component> speaker_;
  std::unique_ptr<IAudioCodec> codec_;
  AudioInputDeviceBase::AudioBufferReadyHandler::ListenerPtr on_buffer_;
  AudioInputDeviceBase::AudioStateHandler::ListenerPtr on_start_;
  AudioInputDeviceBase::AudioStateHandler::ListenerPtr on_no_permission_;
  AudioInputDeviceBase::AudioIntHandler::ListenerPtr on_end_;
};

}  // namespace tabla::voice
