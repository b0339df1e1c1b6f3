// Vibration patterns: TShakeData, a data asset (the shake configs GameConfig loads by key), describes
// a vibration as a list of impulses or as an amplitude curve over time; ShakePlayer turns it into the
// vibrator's two arrays, segment durations in milliseconds and amplitudes 0-255, and hands them to
// SDKUtils::StartVibrator (played once). Nothing in the host calls ShakePlayer and it is not bound to
// the scripts.
//
// Impulse i becomes the segments (0 ms, 0) and (duration × 1000, amplitude × 255), truncated toward
// zero (an infinite or NaN value: the type's minimum) and not clamped, so an amplitude above 1 reaches
// the vibrator, which refuses it (the exception reaches the caller, and the pattern is no longer
// playing).
// A curve pattern is cut into n = ceil(duration ÷ interval) slices of one interval (the last one the
// remainder); slice k sounds at the ease curve's value, clamped to [0, 1], in the middle of its share
// of the curve's time [0, T] (T the last key's time). An interval ≤ 0 or a negative (or non-finite)
// duration is a bad pattern: one error line, nothing sent. All arithmetic is float32.
//
// playingData is a weak handle: a pattern destroyed meanwhile (its content released) plays nothing.
// Each Play(pattern, delay) owns the play it starts: its delayed start and its clearing of
// playingData (after curveShakeAmplitude.duration seconds) act only while no later Play or StopShake
// came. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/animation_curve.h"
#include "engine/scene/object.h"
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
  engine::AnimationCurve easeCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
  float duration = 0;
  engine::AnimationCurve sharpnessCurve = engine::AnimationCurve::Linear(0, 1, 1, 1);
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

// JSON form: {"$type": "TShakeData", "isImpulseShake": false,
//   "curveShakeAmplitude": {"interval": 0.1, "easeCurve": {"keys": [...]}, "duration": 0.25, ...},
//   "impulseShakeAmplitudes": {"shakeAmplitudes": [{"amplitude": 1, "duration": 0.5}, ...]}};
// missing fields keep their defaults, enumerations are numbers.
class TShakeData final : public engine::Object {
 public:
  ENGINE_OBJECT_TYPE("TShakeData")
  static void RegisterType();

  bool isImpulseShake = false;
  CurveShakeAmplitude curveShakeAmplitude;
  ImpulseShakeAmplitude impulseShakeAmplitudes;
};

class ShakePlayer {
 public:
  static ShakePlayer* Instance();
  static inline engine::Handle<TShakeData> playingData;

  // The pattern GameConfig's shake configs hold under `key`.
  static void Play(const std::string& key, float delay);
  static void Play(TShakeData* TSData, float delay);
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
  // The curve pattern's arrays; false (with the error line) when it cannot play.
  static bool CurveArrays(const CurveShakeAmplitude& curve, std::vector<std::int64_t>& durations,
                          std::vector<std::int32_t>& amplitudes);
  static engine::Routine DelayedPlay(float delay, int generation);
  static engine::Routine ClearAfter(float seconds, int generation);
  static inline int generation_ = 0;
};

}  // namespace Lumeno::TablaShake
