// The haptics package's stand-in: plays haptic clips (the JSON of a ".haptic" file) on the simulated
// device, with a fallback preset for devices that cannot play clips, looping, seeking, the live clip
// level, frequency shift and emphasis, and three events: LoadedClipChanged, PlaybackStarted and
// PlaybackStopped. Every call is journaled with the kind "sdk" (class "Haptics").
//
// Playback runs on the frame clock (game time): Play starts the clip at once (PlaybackStarted then);
// the end of the clip, without looping, stops it in the first frame at or after its duration
// (PlaybackStopped then), as does Stop. The clip's duration is the latest time of its amplitude and
// frequency points. A device whose fact "hapticClips" is false (true by default) plays the fallback
// preset instead of a clip: journaled as "PlayPreset", not playing afterwards. Main thread only.
#pragma once

#include <string>

#include "engine/base/delegate.h"

namespace engine::sdk {

enum class HapticPreset { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None };
const char* HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  // Loads and plays a clip; false (nothing changed) when the JSON is no clip.
  static bool Play(const std::string& clip_json);
  static void SetFallbackPreset(HapticPreset preset);
  static HapticPreset fallbackPreset();
  static bool IsPlaying();
  static void Loop(bool enabled);
  static void Seek(float time);
  static void Stop();
  static void SetClipLevel(float level);
  static void SetFrequencyShift(float shift);
  static void PlayEmphasis(float amplitude, float frequency);
  static float clipLevel();
  static float frequencyShift();
  // Seconds into the playing clip.
  static float playTime();

  static Delegate<void()>& LoadedClipChanged();
  static Delegate<void()>& PlaybackStarted();
  static Delegate<void()>& PlaybackStopped();

  // Tests: stopped, no clip, no listeners.
  static void Reset();
};

}  // namespace engine::sdk
