/*
 * Turns a shake pattern into parallel duration and amplitude arrays and sends them to the
 * vibrator. Play sets playingData and takes a new generation number, then starts at once or
 * through DelayedPlay; PlayGeneration builds the arrays and schedules ClearAfter. Those two
 * coroutines compare their number with generation_ before acting, which is how an outdated timer
 * is ignored without being cancelled. The playing state is static, shared by all callers.
 */
#include "platform/services/shake_player.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "engine/scene/type_registry.h"
#include "platform/sdk_utils.h"
#include "ui/tweens/game_config.h"

namespace Lumeno::TablaShake {
namespace {

template <class Int>
Int Truncate(double value) {
  if (!std::isfinite(value)) return std::numeric_limits<Int>::min();
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  // The int64 maximum becomes 2^63 as a double, so >= is needed to keep that value away from the
  // cast, which would be undefined. For int32, 127.5 gives 127 and 3e9 gives 2147483647.
  if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(t);
}

template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  // find gives end for a value that is not an object, so such a value leaves all the defaults in
  // place.
  if (auto it = j.find(key); it != j.end() && !it->is_null()) out = it->get<T>();
}

}  // namespace

void from_json(const nlohmann::json& j, CurveShakeAmplitude& c) {
  Read(j, "interval", c.interval);
  Read(j, "easeCurve", c.easeCurve);
  Read(j, "duration", c.duration);
  Read(j, "sharpnessCurve", c.sharpnessCurve);
  Read(j, "shakeType", c.shakeType);
}

void from_json(const nlohmann::json& j, SingleShakeAmplitude& s) {
  Read(j, "amplitude", s.amplitude);
  Read(j, "duration", s.duration);
  Read(j, "sharpness", s.sharpness);
  Read(j, "shakeType", s.shakeType);
}

void from_json(const nlohmann::json& j, ImpulseShakeAmplitude& i) {
  Read(j, "shakeAmplitudes", i.shakeAmplitudes);
}

void TShakeData::RegisterType() {
  engine::TypeRegistry::AddAsset<TShakeData>()
      .Field("isImpulseShake", &TShakeData::isImpulseShake)
      .Field("curveShakeAmplitude", &TShakeData::curveShakeAmplitude)
      .Field("impulseShakeAmplitudes", &TShakeData::impulseShakeAmplitudes);
}

std::int64_t ShakePlayer::ToInt64(double value) {
  return Truncate<std::int64_t>(value);
}
std::int32_t ShakePlayer::ToInt32(double value) {
  return Truncate<std::int32_t>(value);
}

ShakePlayer* ShakePlayer::Instance() {
  static ShakePlayer instance;
  return &instance;
}

void ShakePlayer::Play(const std::string& key, float delay) {
  tabla::GameConfig* config = tabla::GameConfig::Instance();
  auto* pattern = config ? dynamic_cast<TShakeData*>(config->GetShakeConfig(key)) : nullptr;
  if (!pattern) {
    tabla::Logger::Error("找不到震动数据=" + key);
    return;
  }
  Play(pattern, delay);
}

void ShakePlayer::Play(TShakeData* TSData, float delay) {
  if (!TSData) {
    tabla::Logger::Error("找不到震动数据");
    return;
  }
  // StopShake must precede the new assignment, since it clears playingData. With generation 4
  // playing it moves to 5 and this play takes 6, so timers holding 4 do nothing.
  if (playingData) StopShake();
  playingData = TSData;
  const int generation = ++generation_;
  if (delay > 0)
    tabla::CoroutineManager::AddCoroutine(DelayedPlay(delay, generation), "ShakePlayer.Play");
  else
    PlayGeneration(generation);
}

engine::Routine ShakePlayer::DelayedPlay(float delay, int generation) {
  co_await engine::WaitForSeconds(delay);
  if (generation == generation_) PlayGeneration(generation);
}

void ShakePlayer::Play() {
  PlayGeneration(generation_);
}

void ShakePlayer::PlayGeneration(int generation) {
  if (!playingData) return;
  const TShakeData& data = *playingData;
  const float clear_after = data.curveShakeAmplitude.duration;
  std::vector<std::int64_t> durations;
  std::vector<std::int32_t> amplitudes;
  if (data.isImpulseShake) {
    const auto& impulses = data.impulseShakeAmplitudes.shakeAmplitudes;
    if (impulses.empty()) {
      tabla::Logger::Error("没有配置脉冲震动数据，无法播放");
      return;
    }
    for (const auto& impulse : impulses) {
      // Each impulse adds a zero-length silent segment and then the real one: 0.5 s at amplitude 1
      // gives durations 0, 500 and amplitudes 0, 255.
      durations.push_back(0);
      amplitudes.push_back(0);
      durations.push_back(ToInt64(impulse.duration * 1000.0f));
      amplitudes.push_back(ToInt32(impulse.amplitude * 255.0f));
    }
  } else if (!CurveArrays(data.curveShakeAmplitude, durations, amplitudes)) {
    return;
  }
  try {
    tabla::SDKUtils::StartVibrator(durations, amplitudes, -1);
  } catch (...) {
    playingData = nullptr;
    throw;
  }
  tabla::CoroutineManager::AddCoroutine(ClearAfter(clear_after, generation),
                                        "ShakePlayer.Clear");
}

bool ShakePlayer::CurveArrays(const CurveShakeAmplitude& curve, std::vector<std::int64_t>& durations,
                              std::vector<std::int32_t>& amplitudes) {
  if (curve.easeCurve.length() == 0) {
    tabla::Logger::Error("没有配置曲线，无法播放");
    return false;
  }
  const float interval = curve.interval, duration = curve.duration;
  // The negated comparisons also reject NaN, for which interval > 0 and duration >= 0 are both
  // false.
  if (!(interval > 0) || !(duration >= 0) || !std::isfinite(interval) || !std::isfinite(duration)) {
    tabla::Logger::Error("震动曲线的间隔或时长无效，无法播放: interval=" + std::to_string(interval) +
                         " duration=" + std::to_string(duration));
    return false;
  }
  const float end = curve.easeCurve.EndTime();
  // For interval 0.5, duration 1.25 and a curve ending at 1, there are 3 slices of 500, 500 and
  // 250 ms, and share is 0.4. A zero duration gives no slices, so the loop is skipped and share is
  // not used.
  const std::int64_t slices = ToInt64(std::ceil(duration / interval));
  const float share = end * interval / duration;  // curve time per slice
  float remaining = duration;
  for (std::int64_t k = 0; k < slices; ++k) {
    durations.push_back(0);
    durations.push_back(ToInt64(std::min(interval, remaining) * 1000.0f));
    remaining -= interval;
    const float kf = static_cast<float>(k);
    // Averages the slice's start and capped end: with share 0.4 and end 1 the samples fall at 0.2,
    // 0.6 and 0.9, the last from 0.8 and min(1.2, 1).
    const float value = curve.easeCurve.Evaluate((share * kf + std::min(share * (kf + 1), end)) / 2);
    const std::int32_t level = value < 0 ? 0 : ToInt32(std::min(value, 1.0f) * 255.0f);
    // Pushed twice to match the two durations above, keeping the arrays equally long.
    amplitudes.push_back(level);
    amplitudes.push_back(level);
  }
  return true;
}

engine::Routine ShakePlayer::ClearAfter(float seconds, int generation) {
  co_await engine::WaitForSeconds(seconds);
  if (generation == generation_) playingData = nullptr;
}

void ShakePlayer::StopShake() {
  playingData = nullptr;
  // Invalidates pending DelayedPlay and ClearAfter coroutines, which are left to run out on their
  // own.
  ++generation_;
  tabla::SDKUtils::StopVibrate();
}

void ShakePlayer::ShakeOnce(float ms, float amplitude) {
  // Clamped here, unlike the impulse path: amplitude 2 ends as 255 and 0.5 as 127. playingData and
  // the generation stay untouched.
  const float level = amplitude < 0 ? 0 : amplitude > 1 ? 1 : amplitude;
  tabla::SDKUtils::StartVibratorOnce(ToInt64(ms), ToInt32(level * 255.0f));
}

void ShakePlayer::Reset() {
  playingData = nullptr;
  // Outdates pending timers as StopShake does, but without a call to the vibrator.
  ++generation_;
}

}  // namespace Lumeno::TablaShake
