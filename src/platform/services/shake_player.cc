#include "platform/services/shake_player.h"

#include <cmath>
#include <limits>

#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "platform/sdk_utils.h"

namespace Lumeno::TablaShake {
namespace {

template <class Int>
Int Truncate(double value) {
  if (!std::isfinite(value)) return std::numeric_limits<Int>::min();
  const double t = std::trunc(value);
  if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(t);
}

}  // namespace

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

void ShakePlayer::Play(std::shared_ptr<const TShakeData> TSData, float delay) {
  if (!TSData) {
    tabla::Logger::Error("找不到震动数据");
    return;
  }
  if (playingData) StopShake();
  playingData = std::move(TSData);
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
  std::vector<std::int64_t> durations;
  std::vector<std::int32_t> amplitudes;
  if (data.isImpulseShake) {
    const auto& impulses = data.impulseShakeAmplitudes.shakeAmplitudes;
    if (impulses.empty()) {
      tabla::Logger::Error("没有配置脉冲震动数据，无法播放");
      return;
    }
    for (const auto& impulse : impulses) {
      durations.push_back(0);
      amplitudes.push_back(0);
      durations.push_back(ToInt64(impulse.duration * 1000.0f));
      amplitudes.push_back(ToInt32(impulse.amplitude * 255.0f));
    }
  } else {
    tabla::Logger::Error("没有配置曲线，无法播放");
    return;
  }
  try {
    tabla::SDKUtils::StartVibrator(durations, amplitudes, -1);
  } catch (...) {
    playingData = nullptr;
    throw;
  }
  tabla::CoroutineManager::AddCoroutine(ClearAfter(data.curveShakeAmplitude.duration, generation),
                                        "ShakePlayer.Clear");
}

engine::Routine ShakePlayer::ClearAfter(float seconds, int generation) {
  co_await engine::WaitForSeconds(seconds);
  if (generation == generation_) playingData = nullptr;
}

void ShakePlayer::StopShake() {
  playingData = nullptr;
  ++generation_;
  tabla::SDKUtils::StopVibrate();
}

void ShakePlayer::ShakeOnce(float ms, float amplitude) {
  const float level = amplitude < 0 ? 0 : amplitude > 1 ? 1 : amplitude;
  tabla::SDKUtils::StartVibratorOnce(ToInt64(ms), ToInt32(level * 255.0f));
}

void ShakePlayer::Reset() {
  playingData = nullptr;
  ++generation_;
}

}  // namespace Lumeno::TablaShake
