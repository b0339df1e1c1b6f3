// MicrophoneInputDevice: records from the engine's microphone in chunks of ChunkSize samples,
// resampled to the rate of Mode, and hands each chunk to OnAudioBufferReady.
//
// StartRecording: with no microphone device, logs "StartRecording():  no  devices can use!" and raises
// OnNoRecordingPerimission. Otherwise it starts a non-looping capture of maxRecordTime seconds on the
// default device at the mode's rate clamped to the device's maximum (48000 when it reports 0), then
// raises OnRecordingStart. A capture in progress is ended first.
//
// Each frame while it records (or the capture still runs), every whole chunk behind the capture
// position is copied out of the capture clip, passed through the amplitude gate (a chunk passes when
// its largest |x| is at least AmplitudeThreshold; 0 passes every chunk), resampled and handed on.
//
// StopRecording: when idle, logs "[StopRecording] no recording!" and nothing follows. Otherwise the
// length is the capture position over the capture's rate, rounded to the nearest second (halves to
// even); it logs "StopRecording recordingTime= <length>", raises OnRecordingEnd and ends the capture.
// Samples not yet handed on are not.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/audio_clip.h"
#include "voice/audio_input_device_base.h"
#include "voice/codec/audio_utils.h"
#include "voice/containers/big_array.h"

namespace tabla::voice {

class MicrophoneInputDevice final : public AudioInputDeviceBase {
 public:
  ENGINE_OBJECT_TYPE("MicrophoneInputDevice")

  // The device used; empty means the default device.
  static inline std::string DefaultMicrophone;

  int ChunkSize = 320;
  FrequencyMode Mode = FrequencyMode::Wide;
  int maxRecordTime = 60;
  float AmplitudeThreshold = 0;

  void StartRecording() override;
  void StopRecording() override;

  bool recording() const { return recording_; }
  int recordingFrequency() const { return recordingFrequency_; }
  const engine::AudioClip* recordedAudio() const { return recordedAudio_.get(); }

 protected:
  void Update() override;

 private:
  void HandOn(int offset);

  std::shared_ptr<engine::AudioClip> recordedAudio_;
  int prevReadPosition_ = 0;
  BigArray<float> resampleBuffer_{0, 0};
  std::string device_;
  int recordingFrequency_ = 0;
  bool recording_ = false;
};

}  // namespace tabla::voice
