// Haptic clips for the scripts. VibrationsEffectShowLua, a component the content places, loads a
// clip from the asset package by name (its folder prefix + name + ".haptic"), reads it into a
// HapticConfig and plays it through the haptics package (engine/sdk/haptics.h) with the light impact
// as the fallback preset of devices without clip support. Starting the component initialises the
// asset package (a second start is harmless) and logs the outcome.
//
// A missing asset or one that is no text asset is one error line and nothing played; a clip that does
// not read or lacks amplitude or frequency points throws std::invalid_argument to the caller. The
// loaded asset is kept until the next load, ReleaseHaptic or the component's end.
//
// The scripts reach the component the content placed with VibrationsEffectShowLua.Find(objectPath)
// (nil when that object carries none).
//
// VibrationsManager: a static facade over the haptics package whose three events follow the
// package's own while a VibrationsManager component lives.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "platform/services/haptic_config.h"

namespace tabla {

class VibrationsEffectShowLua final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("VibrationsEffectShowLua")

  // Bound as "HapticClip资源路径".
  std::string hapticClipFolder = "Assets/ThirdParty/LumenoVibrations/List/";

  void PlayHapticClip(const std::string& clipName);
  void ReleaseHaptic() { hapticAsset.reset(); }

  // The last clip.
  std::optional<std::string> hapticAsset;
  LumenoVibrations::Runtime::HapticConfig _hapticConfig;
  std::vector<LumenoVibrations::Runtime::amplitudeItem> amplitudeList;
  std::vector<LumenoVibrations::Runtime::frequencyItem> frequencyList;
  float _playTime = 0;
  float _playDuration = 0;

  static void RegisterType();

 protected:
  void Start() override;
  void OnDestroy() override { ReleaseHaptic(); }

 private:
  engine::Routine InitAssetPackage();
};

class VibrationsManager final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("VibrationsManager")

  static inline engine::Delegate<void()> LoadedClipChanged, PlaybackStarted, PlaybackStopped;

  static bool PlayVibration(const std::string& clip);
  static bool IsPlaying();
  static void Loop(bool enabled);
  static void Seek(float time);
  static void StopVibration();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Delegate<void()>::ListenerPtr loaded_, started_, stopped_;
};

}  // namespace tabla
