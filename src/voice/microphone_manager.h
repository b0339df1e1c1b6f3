// MicrophoneManager: the voice messages as the scripts use them.
//
// Instance() makes, when there is no live one, a scene object "MicrophoneManager" that survives scene
// loads, with a MicrophoneInputDevice, a KestroAudioPlayer and a MicrophoneManager in that order.
// TryStartRecording starts the microphone; FinishRecording stops it and the scripts get the message,
// CancelRecording stops it and they get nothing.
//
// Events reach the scripts through the "NativeModule": "OnRecordingStart" as the JSON text
// {"stateCode":"0","Method":"OnRecordingStart"} when a recording starts (a failure to send it is
// logged as a warning and the recording goes on), and "OnRecordingFinish" with a VoiceData on the
// object route after FinishRecording, also when no frame was kept. Without a microphone device the
// host asks the platform for the record permission (com.quenlix.util.Util.RequestRecordPermission();
// off Android that call fails, which is logged as a warning) and the scripts get no event.
//
// Frames are kept or dropped by the simulated frame loss: a draw of the engine's random numbers in
// [0, 1] at most PacketLoss drops the frame (its number stays unused). PacketLoss below 0 keeps every
// frame; the default 0.1 drops about one in ten.
//
// Decode(seconds, allData) turns a record list into the player's clip and returns it (not playing): the
// first record with a known rate sizes a new clip of seconds * rate samples, and every record is decoded
// into it in order, gaps closed up. A record with another rate byte is skipped with an error log; an
// empty list returns the current clip unchanged; seconds <= 0 or too large a clip is an error to the
// caller. Each Decode replaces (destroys) the clip the previous one returned.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/assets/audio_clip.h"
#include "engine/scene/object.h"
#include "voice/containers/fast_list.h"
#include "voice/voice_controller_base.h"
#include "voice/voice_data.h"

namespace tabla {
class NativeModule;
}

namespace tabla::voice {

class MicrophoneManager final : public VoiceControllerBase {
 public:
  ENGINE_OBJECT_TYPE("MicrophoneManager")

  // Until the platform's native event road lets scripts register their ids, a voice event that no id
  // is registered for reaches the scripts with its name as the id (the composition root switches it on).
  static inline bool deliverUnregisteredByName = false;

  float PacketLoss = 0.1f;

  static MicrophoneManager* Instance();

  void TryStartRecording();
  void FinishRecording();
  void CancelRecording();
  engine::AudioClip* Decode(int seconds, std::span<const uint8_t> allData);
  void SetMicphoneRecordingMode(int level);
  void SetMaxRecordingTime(int recordingTime);

  bool IsLocal() const override { return true; }

  bool needFinishCallBack() const { return needFinishCallBack_; }
  // The frames kept so far in this recording; 0 when none is running.
  size_t keptFrames() const { return voiceArr_ ? voiceArr_->Count() : 0; }

 protected:
  void RecordingStart() override;
  void NoRecordingPermission() override;
  void RecordingEnd(int length) override;
  void OnAudioDataEncoded(VoicePacketWrapper&& frame) override;

 private:
  NativeModule& Native();

  static inline engine::Handle<MicrophoneManager> _instance;
  FastList<VoicePacketWrapper>::Pooled voiceArr_;
  bool needFinishCallBack_ = true;
};

}  // namespace tabla::voice
