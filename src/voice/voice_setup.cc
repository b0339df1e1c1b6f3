/*
 * Makes the voice classes known to two separate systems: the engine's type registry and a Lua
 * state. Registration happens once per process and covers the components with their named fields,
 * while binding works on whichever state it is given and keeps no record of earlier calls. The two
 * lists differ on purpose of use: a field registered for a component is visible to scripts only if
 * the binding names it too.
 */
#include "voice/voice_setup.h"

#include "engine/audio/audio_source.h"
#include "engine/lua/binding.h"
#include "engine/scene/type_registry.h"
#include "voice/microphone_input_device.h"
#include "voice/microphone_manager.h"

namespace tabla::voice {
namespace {

namespace lua = engine::lua;

// Casts across from the controller's device type to the engine component behind it, so scripts
// receive a component. The result is null when there is no device or when the device isn't a
// component.
engine::Component* OutputDevice(const VoiceControllerBase& controller) {
  return dynamic_cast<engine::Component*>(controller.AudioOutputDevice());
}

}  // namespace

// Repeat calls return at once through a static flag. The flag is a plain bool, so two threads must
// not make the first call together.
void RegisterVoiceTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::RegisterAudioTypes();
  engine::TypeRegistry::AddComponent<MicrophoneInputDevice>()
      .Field("ChunkSize", &MicrophoneInputDevice::ChunkSize)
      .Field("maxRecordTime", &MicrophoneInputDevice::maxRecordTime)
      .Field("AmplitudeThreshold", &MicrophoneInputDevice::AmplitudeThreshold);
  engine::TypeRegistry::AddComponent<KestroAudioPlayer>().Field("IsThreeDimensional",
                                                                &KestroAudioPlayer::IsThreeDimensional);
  // Goes in ahead of MicrophoneManager, whose entry names it as its base.
  engine::TypeRegistry::AddAbstract<VoiceControllerBase>();
  engine::TypeRegistry::AddComponent<MicrophoneManager>().Base<VoiceControllerBase>().Field(
      "PacketLoss", &MicrophoneManager::PacketLoss);
}

void BindAudioClip(lua::State& state) {
  using engine::AudioClip;
  lua::Binder bind(state);
  bind.Class<AudioClip>("AudioClip")
      .Property<&AudioClip::length>("length")
      .Property<&AudioClip::samples>("samples")
      .Property<&AudioClip::frequency>("frequency")
      .Property<&AudioClip::channels>("channels");
}

void BindVoice(lua::State& state) {
  // Binding the clip class here means a caller of BindVoice needs no separate BindAudioClip call
  // for the same state.
  BindAudioClip(state);
  lua::Binder bind(state);
  // A script-made message starts with length 0 and no bytes. The fields are independent: assigning
  // byteData leaves length unchanged.
  bind.Class<VoiceData>("VoiceData")
      .Constructor<>()
      .Field<&VoiceData::length>("length")
      .Field<&VoiceData::byteData>("byteData");
  bind.Class<MicrophoneInputDevice>("Halvarin.VoIP.MicrophoneInputDevice");
  bind.Class<KestroAudioPlayer>("KestroAudioPlayer")
      .Method<&KestroAudioPlayer::PlayingSound>("PlayingSound")
      .Method<[](KestroAudioPlayer& player, std::optional<std::string> filePath) {
        // An absent path reaches Play as an empty string.
        player.Play(filePath.value_or(""));
      }>("Play")
      .Method<&KestroAudioPlayer::GetAudioClip>("GetAudioClip");
  // Quality and VBR are static, so a script's change applies to all controllers at once, whereas
  // Mute and DebugAudio belong to one.
  bind.Class<VoiceControllerBase>("Halvarin.VoIP.VoiceControllerBase")
      .Method<&VoiceControllerBase::RecordeStartTime>("RecordeStartTime")
      .Method<&VoiceControllerBase::CalcEndTime>("CalcEndTime")
      .Field<&VoiceControllerBase::DebugAudio>("DebugAudio")
      .Field<&VoiceControllerBase::Mute>("Mute")
      .Method<&VoiceControllerBase::IsLocal>("IsLocal")
      .Property<&VoiceControllerBase::AudioInputDevice>("AudioInputDevice")
      .Property<&OutputDevice>("AudioOutputDevice")
      .StaticField<&VoiceControllerBase::Quality>("Quality")
      .StaticField<&VoiceControllerBase::VBR>("VBR");
  bind.Class<MicrophoneManager>("MicrophoneManager")
      .Base<VoiceControllerBase>()
      .StaticMethod<&MicrophoneManager::Instance>("Instance")
      .Method<&MicrophoneManager::TryStartRecording>("TryStartRecording")
      .Method<&MicrophoneManager::FinishRecording>("FinishRecording")
      .Method<&MicrophoneManager::CancelRecording>("CancelRecording")
      .Method<&MicrophoneManager::Decode>("Decode")
      .Method<&MicrophoneManager::SetMicphoneRecordingMode>("SetMicphoneRecordingMode")
      .Method<&MicrophoneManager::SetMaxRecordingTime>("SetMaxRecordingTime")
      .Field<&MicrophoneManager::PacketLoss>("PacketLoss");
}

}  // namespace tabla::voice
