// Vibration patterns: TShakeData describes a vibration as a list of impulses (or as an amplitude curve
// over time); ShakePlayer turns it into the vibrator's two arrays, segment durations in milliseconds
// and amplitudes 0-255, and hands them to SDKUtils::StartVibrator (played once). Nothing in the host
// calls ShakePlayer and it is not bound to the scripts.
//
// Impulse i becomes the segments (0 ms, 0) and (duration × 1000, amplitude × 255), truncated toward
// zero (an infinite or NaN value: the type's minimum) and not clamped, so an amplitude above 1 reaches
// the vibrator, which refuses it (the exception reaches the caller, and the pattern is no longer
// playing). Curve patterns are read once the shared animation curve is part of the engine; until then
// a curve pattern is the "no curve" error.
//
// Each Play(pattern, delay) owns the play it starts: its delayed start and its clearing of
// playingData (after curveShakeAmplitude.duration seconds) act only while no later Play or StopShake
// came. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/routine.h"

namespace Lumeno::TablaShake {

enum class ShakeTypes {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9
};

struct CurveShakeAmplitude {
  float interval = 0.1f;
  float duration = 0;
  ShakeTypes shakeType = ShakeTypes::MediumImpact;
};

struct SingleShakeAmplitude {
  float amplitude = 1;
  float duration = 1;
  float sharpness = 0;
  ShakeTypes shakeType = ShakeTypes::MediumImpact;
};

struct ImpulseShakeAmplitude {
  std::vector<SingleShakeAmplitude> shakeAmplitudes;
};

struct TShakeData {
  bool isImpulseShake = false;
  CurveShakeAmplitude curveShakeAmplitude;
  ImpulseShakeAmplitude impulseShakeAmplitudes;
};

class ShakePlayer {
 public:
  static ShakePlayer* Instance();
  static inline std::shared_ptr<const TShakeData> playingData;

  static void Play(std::shared_ptr<const TShakeData> TSData, float delay);
  // Builds and sends the arrays of playingData; nothing without one.
  static void Play();
  static void StopShake();
  static void ShakeOnce(float ms, float amplitude);

  // The conversions: toward zero; infinite or NaN gives the minimum.
  static std::int64_t ToInt64(double value);
  static std::int32_t ToInt32(double value);

  // Tests: nothing playing, no play pending.
  static void Reset();

 private:
  static void PlayGeneration(int generation);
  static engine::Routine DelayedPlay(float delay, int generation);
  static engine::Routine ClearAfter(float seconds, int generation);
  static inline int generation_ = 0;
};

}  // namespace Lumeno::TablaShake
