/*
 * Ties recording and playback of voice messages to the script side. While recording, encoded
 * frames arrive through OnAudioDataEncoded and collect in voiceArr_; when the microphone raises
 * its end event, RecordingEnd serialises them into a record list and notifies the scripts, unless
 * the recording was cancelled. Decode goes the other way, feeding each record through
 * ReceiveAudioData into the player's clip. needFinishCallBack_ carries the choice between
 * finishing and cancelling from the public calls to RecordingEnd.
 */
#include "voice/microphone_manager.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/app/tabla_client.h"
#include "core/links/platform_links.h"
#include "core/modules/native_module.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"
#include "voice/microphone_input_device.h"
#include "voice/record_list.h"

namespace tabla::voice {
namespace {

constexpr const char* kStartEvent = R"({"stateCode":"0","Method":"OnRecordingStart"})";

}  // namespace

// The manager is added last because VoiceControllerBase::Awake looks for the microphone and the
// player on the same object, and subscribes only if it finds both.
MicrophoneManager* MicrophoneManager::Instance() {
  if (MicrophoneManager* live = _instance.get()) return live;
  engine::GameObject* object = engine::GameObject::Create("MicrophoneManager");
  object->MarkSurvivesSceneLoad();
  object->AddComponent<MicrophoneInputDevice>();
  object->AddComponent<KestroAudioPlayer>();
  MicrophoneManager* manager = object->AddComponent<MicrophoneManager>();
  _instance = engine::Handle<MicrophoneManager>(manager);
  return manager;
}

// Looked up at each use: the module goes with the root's registry, and a later root makes a new one.
NativeModule& MicrophoneManager::Native() {
  TablaClient* root = TablaClient::Instance();
  NativeModule* found = root ? root->FindModule<NativeModule>("NativeModule") : nullptr;
  if (!found) throw std::runtime_error("there is no NativeModule to send voice events to");
  return *found;
}

void MicrophoneManager::TryStartRecording() {
  if (AudioInputDeviceBase* microphone = AudioInputDevice()) microphone->StartRecording();
}

void MicrophoneManager::FinishRecording() {
  // Set before stopping, because StopRecording raises OnRecordingEnd, and RecordingEnd reads this
  // flag.
  needFinishCallBack_ = true;
  if (AudioInputDeviceBase* microphone = AudioInputDevice()) microphone->StopRecording();
}

void MicrophoneManager::CancelRecording() {
  // RecordingEnd still runs for a cancelled recording; with the flag false it lets the frames go
  // and builds no message.
  needFinishCallBack_ = false;
  if (AudioInputDeviceBase* microphone = AudioInputDevice()) microphone->StopRecording();
}

// Level 1 is narrow, 3 is ultra wide, and 2 or anything else is wide. StartRecording reads Mode,
// so a change during a recording applies to the next one.
void MicrophoneManager::SetMicphoneRecordingMode(int level) {
  auto* microphone = dynamic_cast<MicrophoneInputDevice*>(AudioInputDevice());
  if (!microphone) return;
  microphone->Mode = level == 1   ? FrequencyMode::Narrow
                     : level == 3 ? FrequencyMode::UltraWide
                                  : FrequencyMode::Wide;
}

// Read when a capture is opened, so a running recording keeps its length.
void MicrophoneManager::SetMaxRecordingTime(int recordingTime) {
  if (auto* microphone = dynamic_cast<MicrophoneInputDevice*>(AudioInputDevice()))
    microphone->maxRecordTime = recordingTime;
}

void MicrophoneManager::RecordingStart() {
  // The base restarts frame numbering and encoding; without it this message would continue the
  // numbers of the last one.
  VoiceControllerBase::RecordingStart();
  voiceArr_ = FastList<VoicePacketWrapper>::Obtain();
  // An earlier CancelRecording leaves the flag false; it must not silence this recording.
  needFinishCallBack_ = true;
  try {
    NativeModule& native = Native();
    if (deliverUnregisteredByName && native.RegisteredIds("OnRecordingStart").empty()) {
      NativeModule::StringCallBack.InvokeLogged("MicrophoneManager", "OnRecordingStart", kStartEvent);
    } else {
      native.NotifyHandle(std::string(kStartEvent));
    }
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
  }
}

void MicrophoneManager::NoRecordingPermission() {
  try {
    JavaUtilLink::Get().RequestRecordPermission();
  } catch (const std::exception& e) {
    engine::Log::Warning(e.what());
  }
}

void MicrophoneManager::OnAudioDataEncoded(VoicePacketWrapper&& frame) {
  // The frame already has its number, so a drop leaves a gap in the list, such as 0, 1, 3.
  if (engine::Random::value() <= PacketLoss) return;
  if (voiceArr_) voiceArr_->Add(std::move(frame));
}

void MicrophoneManager::RecordingEnd(int length) {
  // A listener may start the next recording while this one is handed over: it gets lists of its own.
  auto frames = std::move(voiceArr_);
  // The frames have been moved out of voiceArr_ by now, so a cancelled recording leaves none
  // behind.
  if (!needFinishCallBack_) return;
  auto data = std::make_shared<VoiceData>();
  data->length = length;
  if (frames) {
    auto bytes = FastList<uint8_t>::Obtain();
    for (const VoicePacketWrapper& frame : frames->View()) {
      if (!WriteRecord(frame, *bytes))
        engine::Log::Error(
            fmt::format("MicrophoneManager: frame {} of {} bytes does not fit a record; dropped", frame.Index,
                        frame.RawData.size()));
    }
    data->byteData = bytes->ToArray();
  }
  // The bytes are already in data, so the frames can be released before any script runs.
  frames.reset();
  NativeModule& native = Native();
  const ScriptValue value = ScriptValue::Record(data);
  if (deliverUnregisteredByName && native.RegisteredIds("OnRecordingFinish").empty()) {
    NativeModule::ObjectNotify.InvokeLogged("MicrophoneManager", "OnRecordingFinish", value);
  } else {
    native.NotifyHandle("OnRecordingFinish", value);
  }
}

engine::AudioClip* MicrophoneManager::Decode(int seconds, std::span<const uint8_t> allData) {
  IAudioPlayer* speaker = AudioOutputDevice();
  if (!speaker) throw std::runtime_error("MicrophoneManager.Decode: no audio output component");
  // Without this, nextExpectedIndex_ from the previous message would make ReceiveAudioData discard
  // the new one's low numbers as late.
  ResetPlayback();
  bool first = true;
  ReadPlayableRecords(allData, "MicrophoneManager.Decode", [&](VoicePacketWrapper&& frame) {
    if (first) {
      // A first frame of 16 kHz with seconds = 10 gives a clip of 160000 samples. Replacing the
      // clip also stops the source, so ReceiveAudioData finds nothing playing and inserts no
      // concealment for missing numbers.
      speaker->SetSampleRate(frame.Frequency * 1000, seconds);
      first = false;
    }
    ReceiveAudioData(frame);
  });
  // If no record was playable, SetSampleRate was not called and this is still the earlier clip.
  return speaker->GetAudioClip();
}

}  // namespace tabla::voice
