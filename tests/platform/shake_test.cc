// Vibration patterns: the arrays ShakePlayer hands the simulated vibrator, computed in float32, the
// patterns GameConfig loads by key, and the timing of delayed plays, stops and the clearing of the
// playing pattern on the virtual clock.
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/resources.h"
#include "engine/java/exception.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "platform/platform_env.h"
#include "platform/services/shake_player.h"
#include "ui/tweens/game_config.h"

namespace tabla {
namespace {

using Lumeno::TablaShake::ShakePlayer;
using Lumeno::TablaShake::TShakeData;

engine::AnimationCurve CurveShakeDefault() {
  return Lumeno::TablaShake::CurveShakeAmplitude{}.easeCurve;
}
using testing::PlatformEnv;

std::shared_ptr<TShakeData> Impulses(std::vector<std::pair<float, float>> impulses, float clear_after = 0) {
  auto data = std::make_shared<TShakeData>();
  data->isImpulseShake = true;
  data->curveShakeAmplitude.duration = clear_after;
  for (auto [amplitude, duration] : impulses) data->impulseShakeAmplitudes.shakeAmplitudes.push_back({amplitude, duration});
  return data;
}

std::shared_ptr<TShakeData> Curve(float duration, float interval, engine::AnimationCurve curve) {
  auto data = std::make_shared<TShakeData>();
  data->curveShakeAmplitude.duration = duration;
  data->curveShakeAmplitude.interval = interval;
  data->curveShakeAmplitude.easeCurve = std::move(curve);
  return data;
}

class ShakeTest : public ::testing::Test {
 protected:
  void SetUp() override { ShakePlayer::Reset(); }
  void TearDown() override { ShakePlayer::Reset(); }
  // The vibrator calls since the last look, as "Start [durations] [amplitudes]", "Once ms amp", "Stop".
  std::vector<std::string> Vibrator() {
    std::vector<std::string> out;
    auto journal = env.sim.Journal("call");
    for (size_t i = seen_; i < journal.size(); ++i) {
      const auto& e = journal[i];
      if (e["method"] == "StartVibrator")
        out.push_back("Start " + e["args"][0]["value"].dump() + " " + e["args"][1]["value"].dump());
      else if (e["method"] == "StartVibratorOnce")
        out.push_back("Once " + e["args"][0]["value"].get<std::string>() + " " + e["args"][1]["value"].get<std::string>());
      else if (e["method"] == "StopVibrator")
        out.push_back("Stop");
    }
    seen_ = journal.size();
    return out;
  }

  // Frames until `seconds` of game time have passed.
  void Seconds(double seconds) {
    const double end = double(engine::Time::time()) + seconds;
    while (double(engine::Time::time()) < end) env.sim.Frames(1);
  }

  PlatformEnv env;
  size_t seen_ = 0;
};

TEST_F(ShakeTest, ImpulsesBecomeSilentAndSoundingSegments) {
  struct Case {
    std::vector<std::pair<float, float>> impulses;
    const char* sent;
  };
  const Case cases[] = {
      {{{1, 0.5f}, {0.5f, 0.2f}}, R"(Start ["0","500","0","200"] ["0","255","0","127"])"},
      {{{0.1f, 0.3f}}, R"(Start ["0","300"] ["0","25"])"},
      {{{0.999f, 0.0019f}}, R"(Start ["0","1"] ["0","254"])"},
  };
  for (const auto& c : cases) {
    ShakePlayer::Play(Impulses(c.impulses).get(), 0);
    EXPECT_EQ(Vibrator(), std::vector<std::string>{c.sent});
    env.sim.Frames(2);
  }
  ShakePlayer::ShakeOnce(30, 1.5f);
  ShakePlayer::ShakeOnce(12.9f, 0.5f);
  EXPECT_EQ(Vibrator(), (std::vector<std::string>{"Once 30 255", "Once 12 127"}));
  EXPECT_EQ(ShakePlayer::ToInt64(std::numeric_limits<double>::infinity()), std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(ShakePlayer::ToInt32(-2.9), -2);
}

TEST_F(ShakeTest, WhatCannotPlayIsOneErrorLineAndAnAmplitudeAbove255ReachesTheCaller) {
  ShakePlayer::Play(nullptr, 0);
  ShakePlayer::Play(Impulses({}).get(), 0);
  ShakePlayer::Play(Curve(1, 0.1f, {}).get(), 0);  // a curve without keys
  EXPECT_EQ(env.Errors(), (std::vector<std::string>{"找不到震动数据", "没有配置脉冲震动数据，无法播放",
                                                    "没有配置曲线，无法播放"}));
  // No slices to cut: an interval of 0 or below, a negative or non-finite duration.
  const std::pair<float, float> bad[] = {{1, 0}, {1, -0.1f}, {-0.5f, 0.1f}, {NAN, 0.1f}, {INFINITY, 0.1f}, {1, NAN}};
  for (auto [duration, interval] : bad) {
    ShakePlayer::Reset();
    const size_t errors = env.Errors().size();
    ShakePlayer::Play(Curve(duration, interval, engine::AnimationCurve::Linear(0, 1, 1, 1)).get(), 0);
    EXPECT_EQ(env.Errors().size(), errors + 1) << duration << " / " << interval;
  }
  EXPECT_TRUE(Vibrator().empty());
  ShakePlayer::Reset();
  Vibrator();
  auto loud = Impulses({{1.2f, 0.1f}}, 5);
  EXPECT_THROW(ShakePlayer::Play(loud.get(), 0), engine::java::Exception);
  EXPECT_EQ(Vibrator(), std::vector<std::string>{R"(Start ["0","100"] ["0","306"])"});
  EXPECT_FALSE(ShakePlayer::playingData);
}

TEST_F(ShakeTest, ALaterPlayOrStopOwnsThePattern) {
  auto owned_a = Impulses({{1, 0.1f}}, 0.5f), owned_b = Impulses({{0.5f, 0.1f}}, 0.5f);
  TShakeData *a = owned_a.get(), *b = owned_b.get();
  // A delayed A, then B at once: B plays once, A never, and B is the playing pattern until its own clearing.
  ShakePlayer::Play(a, 1);
  ShakePlayer::Play(b, 0);
  EXPECT_EQ(Vibrator(), (std::vector<std::string>{"Stop", R"(Start ["0","100"] ["0","127"])"}));
  Seconds(0.3);
  EXPECT_EQ(ShakePlayer::playingData.get(), b);
  Seconds(1);
  EXPECT_TRUE(Vibrator().empty());
  EXPECT_FALSE(ShakePlayer::playingData);

  // A stop during the delay: nothing plays.
  ShakePlayer::Play(a, 0.5f);
  ShakePlayer::StopShake();
  Seconds(1);
  EXPECT_EQ(Vibrator(), std::vector<std::string>{"Stop"});

  // A plays, B replaces it before A's clearing: A's clearing leaves B alone.
  ShakePlayer::Play(a, 0);
  Seconds(0.25);
  ShakePlayer::Play(b, 0);
  Seconds(0.35);  // past A's clearing time, not B's
  EXPECT_EQ(ShakePlayer::playingData.get(), b);
  EXPECT_EQ(Vibrator().size(), 3u);  // start A, stop, start B

  // A pattern destroyed during its delay (its content released) plays nothing.
  ShakePlayer::StopShake();
  auto gone = Impulses({{1, 0.1f}});
  ShakePlayer::Play(gone.get(), 0.5f);
  gone.reset();
  Seconds(1);
  EXPECT_EQ(Vibrator(), std::vector<std::string>{"Stop"});
}

TEST_F(ShakeTest, CurvesAreCutIntoSlicesSoundingAtTheMiddleOfTheirShareOfTheCurve) {
  using engine::AnimationCurve;
  struct Case {
    float duration, interval;
    AnimationCurve curve;
    const char* sent;
  };
  const Case cases[] = {
      // the default curve, constant 1 up to time 1; the last slice is the remainder
      {0.25f, 0.1f, CurveShakeDefault(), R"(Start ["0","100","0","100","0","50"] ["255","255","255","255","255","255"])"},
      // a rising line: the slices sample it at 0.25 and 0.75
      {0.2f, 0.1f, AnimationCurve::Linear(0, 0, 1, 1), R"(Start ["0","100","0","100"] ["63","63","191","191"])"},
      // values below 0 and above 1 are clamped; a curve ending at 2 is sampled at 0.5 and 1.5
      {0.4f, 0.2f, AnimationCurve::Linear(0, -1, 1, 2), R"(Start ["0","200","0","200"] ["0","0","255","255"])"},
      {0.4f, 0.2f, AnimationCurve::Linear(0, 0, 2, 1), R"(Start ["0","200","0","200"] ["63","63","191","191"])"},
      // a step curve (infinite tangent) holds its first value up to the next key
      {0.2f, 0.1f, AnimationCurve({{0, 0.5f, 0, INFINITY}, {0.3f, 1, 0, 0}, {0.6f, 1, 0, 0}}),
       R"(Start ["0","100","0","100"] ["127","127","255","255"])"},
      // duration 0: no slices, an empty pattern
      {0, 0.1f, AnimationCurve::Linear(0, 1, 1, 1), R"(Start [] [])"},
  };
  for (const auto& c : cases) {
    auto data = Curve(c.duration, c.interval, c.curve);
    ShakePlayer::Play(data.get(), 0);
    EXPECT_EQ(Vibrator(), std::vector<std::string>{c.sent}) << c.duration << " / " << c.interval;
    ShakePlayer::Reset();
  }
}

TEST_F(ShakeTest, PatternsByKeyComeFromTheShakeConfigs) {
  std::map<std::string, std::shared_ptr<engine::Object>> assets;
  std::vector<std::string> asked;
  auto add = [&](const std::string& key, const char* json) {
    std::string error;
    auto& asset = assets[std::string(GameConfig::kShakeFolder) + key + ".asset"];
    asset = engine::Resources::ParseDataAsset(json, key, &error);
    ASSERT_TRUE(asset) << error;
  };
  add("rise", R"({"$type": "TShakeData", "isImpulseShake": false,
      "curveShakeAmplitude": {"interval": 0.1, "duration": 0.2, "shakeType": 6,
        "easeCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                               {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]}}})");
  add("taps", R"({"$type": "TShakeData", "isImpulseShake": true,
      "impulseShakeAmplitudes": {"shakeAmplitudes": [{"amplitude": 1, "duration": 0.5}, {"amplitude": 0.5, "duration": 0.2, "sharpness": 1}]}})");
  const auto previous = GameConfig::loader;
  GameConfig::loader = [&](const std::string& path) -> engine::Object* {
    asked.push_back(path);
    auto it = assets.find(path);
    return it == assets.end() ? nullptr : it->second.get();
  };

  ShakePlayer::Play("rise", 0);  // no GameConfig in the scene yet
  auto* config = engine::GameObject::Create("GameConfig")->AddComponent<GameConfig>();
  ShakePlayer::Play("rise", 0);
  ShakePlayer::Play("taps", 0.5f);
  Seconds(1);
  ShakePlayer::Play("missing", 0);
  EXPECT_EQ(Vibrator(), (std::vector<std::string>{R"(Start ["0","100","0","100"] ["63","63","191","191"])", "Stop",
                                                  R"(Start ["0","500","0","200"] ["0","255","0","127"])"}));
  EXPECT_EQ(env.Errors(), (std::vector<std::string>{"找不到震动数据=rise", "找不到震动数据=missing"}));
  EXPECT_EQ(asked.front(), "Assets/Arts/Config/RunTime/ShakeConfig/rise.asset");
  engine::DestroyImmediate(config->gameObject());
  GameConfig::loader = previous;
}

}  // namespace
}  // namespace tabla
