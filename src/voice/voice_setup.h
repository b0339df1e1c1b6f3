// The voice layer's part of the composition: its component types and its script bindings.
//
// BindVoice makes these reachable by the scripts:
//   MicrophoneManager                   Instance(), TryStartRecording, FinishRecording, CancelRecording,
//                                       Decode(seconds, allData), SetMicphoneRecordingMode,
//                                       SetMaxRecordingTime, PacketLoss, IsLocal
//   Halvarin.VoIP.VoiceControllerBase   RecordeStartTime, CalcEndTime, DebugAudio, Mute, IsLocal,
//                                       AudioInputDevice, AudioOutputDevice, static Quality and VBR
//   VoiceData                           VoiceData(), length, byteData (a string of bytes, both ways)
//   KestroAudioPlayer                   PlayingSound, Play(filePath), GetAudioClip
//   Halvarin.VoIP.MicrophoneInputDevice (what AudioInputDevice gives; no members of its own)
// and the engine's AudioClip (BindAudioClip): name, length (seconds), samples, frequency, channels.
#pragma once

namespace engine::lua {
class State;
}

namespace tabla::voice {

void RegisterVoiceTypes();
void BindAudioClip(engine::lua::State& state);
void BindVoice(engine::lua::State& state);

}  // namespace tabla::voice
