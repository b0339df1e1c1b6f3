/*
 * Connects a microphone, a codec and a speaker found on the same scene object. Awake resolves them
 * and, for a local controller, subscribes to the microphone. Recorded chunks then pass through the
 * codec in OnMicrophoneDataReady and leave numbered through OnAudioDataEncoded, while
 * ReceiveAudioData takes numbered frames back and decodes them into the speaker. nextFrameIndex_
 * serves the sending side and nextExpectedIndex_ the receiving side, and each is reset together
 * with its half of the codec.
 */
#include "voice/voice_controller_base.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "voice/codec/audio_utils.h"

namespace tabla::voice {

void VoiceControllerBase::Awake() {
  codec_ = GetCodec();
  AudioInputDeviceBase* microphone = GetComponent<AudioInputDeviceBase>();
  IAudioPlayer* speaker = gameObject()->GetComponent<IAudioPlayer>();
  if (!microphone) {
    engine::Log::Warning("No audio input component attached to speaker");
    return;
  }
  if (!speaker) {
    engine::Log::Warning("No audio output component attached to speaker");
    return;
  }
  // Both handles are set only when both companions exist, so with either one missing
  // AudioInputDevice() and AudioOutputDevice() both return null.
  microphone_ = engine::Handle<AudioInputDeviceBase>(microphone);
  speaker_ = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(speaker));
  if (IsLocal()) Subscribe();
}

void VoiceControllerBase::OnDestroy() {
  // Unsubscribing comes first, so the end event raised by StopRecording does not call back into a
  // controller that is being destroyed.
  Unsubscribe();
  if (AudioInputDeviceBase* microphone = microphone_.get()) microphone->StopRecording();
}

// The listeners are kept as members because Unsubscribe has to pass the same ones to Remove. They
// capture this, so they must not stay registered beyond the controller's life.
void VoiceControllerBase::Subscribe() {
  AudioInputDeviceBase& m = *microphone_;
  on_buffer_ = AudioInputDeviceBase::AudioBufferReadyHandler::BindCallable(
      [this](std::span<const float> samples, int frequency) { OnMicrophoneDataReady(samples, frequency); });
  on_start_ = AudioInputDeviceBase::AudioStateHandler::BindCallable([this] { RecordingStart(); });
  on_no_permission_ =
      AudioInputDeviceBase::AudioStateHandler::BindCallable([this] { NoRecordingPermission(); });
  on_end_ = AudioInputDeviceBase::AudioIntHandler::BindCallable([this](int length) { RecordingEnd(length); });
  m.OnAudioBufferReady.Add(on_buffer_);
  m.OnRecordingStart.Add(on_start_);
  m.OnNoRecordingPerimission.Add(on_no_permission_);
  m.OnRecordingEnd.Add(on_end_);
}

void VoiceControllerBase::Unsubscribe() {
  AudioInputDeviceBase* m = microphone_.get();
  // on_buffer_ stands for all four listeners: it is empty before Subscribe and after a completed
  // Unsubscribe, which makes a repeated call harmless.
  if (!m || !on_buffer_) return;
  m->OnAudioBufferReady.Remove(on_buffer_);
  m->OnRecordingStart.Remove(on_start_);
  m->OnNoRecordingPerimission.Remove(on_no_permission_);
  m->OnRecordingEnd.Remove(on_end_);
  on_buffer_.reset();
}

// The speaker is held as a Component handle and cast back to its interface here; the result is
// null once the component is gone.
IAudioPlayer* VoiceControllerBase::AudioOutputDevice() const {
  return dynamic_cast<IAudioPlayer*>(speaker_.get());
}

float VoiceControllerBase::RecordeStartTime() {
  startTime_ = engine::Time::time();
  return startTime_;
}

float VoiceControllerBase::CalcEndTime() const {
  return engine::Time::time() - startTime_;
}

std::unique_ptr<IAudioCodec> VoiceControllerBase::GetCodec() {
  // This provider is static state of AudioUtils, so each controller that builds its codec here
  // replaces it for all users.
  AudioUtils::FrequencyProvider = std::make_shared<SpeexFrequencyProvider>();
  return std::make_unique<SpeexCodec>(VBR, Quality);
}

// An override has to call this one, or numbering and encoder state run on from the previous
// recording.
void VoiceControllerBase::RecordingStart() {
  nextFrameIndex_ = 0;
  if (codec_) codec_->ResetEncoding();
}

void VoiceControllerBase::ResetPlayback() {
  nextExpectedIndex_ = 0;
  if (codec_) codec_->ResetDecoding();
}

void VoiceControllerBase::OnMicrophoneDataReady(std::span<const float> samples, int frequency) {
  if (!IsLocal() || !codec_) return;
  codec_->OnAudioAvailable(samples);
  // One chunk may complete no frame, one or several, so the codec is drained until it returns
  // nothing.
  while (auto frame = codec_->GetNextEncodedFrame(frequency)) {
    frame->Index = nextFrameIndex_++;
    OnAudioDataEncoded(std::move(*frame));
  }
}

void VoiceControllerBase::ReceiveAudioData(const VoicePacketWrapper& frame) {
  if (IsLocal() && !DebugAudio) return;
  if (frame.Index < nextExpectedIndex_) return;
  IAudioPlayer* speaker = AudioOutputDevice();
  if (!Mute && speaker && codec_) {
    // An expected number of 0 means no frame has been accepted since the reset, so a message that
    // begins at 5 is not treated as having lost five frames.
    if (nextExpectedIndex_ != 0 && frame.Index != nextExpectedIndex_ && speaker->PlayingSound()) {
      // Never more concealment than the clip holds.
      const engine::AudioClip* clip = speaker->GetAudioClip();
      const int frame_size = SpeexCodec::FrameSize(frame.Frequency * 1000);
      // For a clip of 640000 samples and a frame size of 320 the cap is 2001, so a jump of a
      // million numbers generates 2001 frames at most. Without a clip or a valid frame size it is
      // 0.
      const uint64_t cap =
          clip && frame_size > 0 ? static_cast<uint64_t>(clip->samples() / frame_size + 1) : 0;
      // The subtraction cannot wrap, because frames below nextExpectedIndex_ have already
      // returned.
      const uint64_t missing = std::min(frame.Index - nextExpectedIndex_, cap);
      for (uint64_t i = 0; i < missing; ++i)
        speaker->BufferAudio(codec_->GenerateMissingFrame(frame.Frequency).View());
    }
    speaker->BufferAudio(codec_->DecodeFrame(frame).View());
  }
  nextExpectedIndex_ = frame.Index + 1;
}

}  // namespace tabla::voice
