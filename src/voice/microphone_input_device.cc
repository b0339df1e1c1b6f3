/*
 * Polls the engine's running capture once a frame and turns it into chunks for listeners.
 * StartRecording fixes the target rate and opens the capture clip, Update walks prevReadPosition_
 * towards the capture position in steps of ChunkSize, and HandOn gates, resamples and raises each
 * chunk. Listeners run inside these methods and may stop or restart the recording, so Update and
 * StopRecording compare recordedAudio_ with the clip they began with.
 */
#include "voice/microphone_input_device.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/microphone.h"
#include "engine/base/log.h"
#include "voice/containers/temp_array.h"

namespace tabla::voice {

using engine::Log;
using engine::Microphone;

void MicrophoneInputDevice::StartRecording() {
  if (Microphone::devices().empty()) {
    Log::Warning("StartRecording():  no  devices can use!");
    Raise(OnNoRecordingPerimission, "OnNoRecordingPerimission");
    return;
  }
  device_ = DefaultMicrophone;
  prevReadPosition_ = 0;
  recordingFrequency_ = AudioUtils::GetFrequency(Mode);
  int min_frequency = 0, max_frequency = 0;
  Microphone::GetDeviceCaps(device_, &min_frequency, &max_frequency);
  if (max_frequency == 0) max_frequency = 48000;
  resampleBuffer_ = BigArray<float>(static_cast<size_t>(std::max(ChunkSize, 0)), 0);
  Microphone::End(device_);
  recordedAudio_ =
      Microphone::Start(device_, false, maxRecordTime, std::clamp(recordingFrequency_, 0, max_frequency));
  if (!recordedAudio_) {
    recording_ = false;
    return;  // the microphone has logged why
  }
  Raise(OnRecordingStart, "OnRecordingStart");
  recording_ = true;
}

void MicrophoneInputDevice::StopRecording() {
  if (!recording_) {
    Log::Info("[StopRecording] no recording!");
    return;
  }
  // This reference keeps the clip alive through the event and identifies the recording being
  // stopped.
  const auto capture = recordedAudio_;
  const int position = Microphone::GetPosition(device_);
  // The division is done in double so the fraction survives until rounding: 40000 samples at 16000
  // Hz are 2.5 and give 2, while 56000 are 3.5 and give 4.
  const int length = static_cast<int>(std::nearbyint(static_cast<double>(position) / capture->frequency()));
  Log::Info("StopRecording recordingTime= " + std::to_string(length));
  Raise(OnRecordingEnd, "OnRecordingEnd", length);
  // A listener may have started the next recording; that one goes on.
  if (recordedAudio_ != capture) return;
  Microphone::End(device_);
  recordedAudio_.reset();
  recording_ = false;
}

void MicrophoneInputDevice::Update() {
  if (!recordedAudio_ || (!recording_ && !Microphone::IsRecording(device_))) return;
  const int chunk = ChunkSize;
  // With a chunk of 0 the read position would not advance and the loops below would not end.
  if (chunk <= 0) return;
  const auto capture = recordedAudio_;
  const int length = capture->samples();
  const int position = Microphone::GetPosition(device_);
  if (position >= prevReadPosition_ + chunk) {
    // With chunk 320, read position 640 and capture position 1300, the chunks at 640 and 960 are
    // handed on and the last 20 samples wait for a later frame. The clip comparison ends the loop
    // when a listener has dropped or replaced the capture.
    while (prevReadPosition_ + chunk <= position && recordedAudio_ == capture) {
      HandOn(prevReadPosition_);
      prevReadPosition_ += chunk;
    }
  } else if (position < prevReadPosition_) {
    // The capture has wrapped to the start of its clip.
    while (position + length - prevReadPosition_ >= chunk && recordedAudio_ == capture) {
      // In a clip of 16000 samples with read position 15680 and capture position 100, 420 samples
      // are waiting: the chunk at 15680 goes out, the position becomes 16000 and folds to 0, and
      // the next frame continues from there.
      HandOn(prevReadPosition_);
      prevReadPosition_ += chunk;
      if (prevReadPosition_ >= length) {
        prevReadPosition_ -= length;
        break;
      }
    }
  }
}

void MicrophoneInputDevice::HandOn(int offset) {
  const auto n = static_cast<size_t>(ChunkSize);
  auto chunk = TempArray<float>::Obtain(n);
  recordedAudio_->GetData(chunk.span(), offset);
  float loudest = 0;
  for (size_t i = 0; i < n; ++i) loudest = std::max(loudest, std::fabs(chunk[i]));
  // The gate looks at the captured samples before resampling. A rejected chunk is lost, since
  // Update moves the read position on either way.
  if (loudest < AmplitudeThreshold) return;
  // ChunkSize is public and may have changed since StartRecording sized this buffer, so it is
  // fitted to the chunk each time.
  resampleBuffer_.Resize(n);
  resampleBuffer_.CopyFrom(chunk.span(), 0, 0, n);
  AudioUtils::Resample(resampleBuffer_, recordedAudio_->frequency(), recordingFrequency_);
  // The span points into resampleBuffer_, which the next chunk overwrites; a listener that needs
  // the samples later must copy them.
  Raise(OnAudioBufferReady, "OnAudioBufferReady", std::span<const float>(resampleBuffer_.View()),
        recordingFrequency_);
}

}  // namespace tabla::voice
