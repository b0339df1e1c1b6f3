// Vibration patterns: the arrays ShakePlayer hands the simulated vibrator, computed in float32, and
// the timing of delayed plays, stops and the clearing of the playing pattern on the virtual clock.
#include <gtest/gtest.h>

#include <limits>

#include "engine/java/exception.h"
#include "engine/scene/time.h"
#include "platform/platform_env.h"
#include "platform/services/shake_player.h"

namespace tabla {
namespace {

using Lumeno::TablaShake::ShakePlayer;
using Lumeno::TablaShake::TShakeData;
using testing::PlatformEnv;

std::shared_ptr<TShakeData> Impulses(std::vector<std::pair<float, float>> impulses, float clear_after = 0) {
  auto data = std::make_shared<TShakeData>();
  data->isImpulseShake = true;
  data->curveShakeAmplitude.duration = clear_after;
  for (auto [amplitude, duration] : impulses) data->impulseShakeAmplitudes.shakeAmplitudes.push_back({amplitude, duration});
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
    ShakePlayer::Play(Impulses(c.impulses), 0);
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
  ShakePlayer::Play(Impulses({}), 0);
  ShakePlayer::Play(std::make_shared<TShakeData>(), 0);  // a curve pattern without a curve
  EXPECT_EQ(env.Errors(), (std::vector<std::string>{"找不到震动数据", "没有配置脉冲震动数据，无法播放",
                                                    "没有配置曲线，无法播放"}));
  ShakePlayer::Reset();
  Vibrator();
  EXPECT_THROW(ShakePlayer::Play(Impulses({{1.2f, 0.1f}}, 5), 0), engine::java::Exception);
  EXPECT_EQ(Vibrator(), std::vector<std::string>{R"(Start ["0","100"] ["0","306"])"});
  EXPECT_EQ(ShakePlayer::playingData, nullptr);
}

TEST_F(ShakeTest, ALaterPlayOrStopOwnsThePattern) {
  auto a = Impulses({{1, 0.1f}}, 0.5f), b = Impulses({{0.5f, 0.1f}}, 0.5f);
  // A delayed A, then B at once: B plays once, A never, and B is the playing pattern until its own clearing.
  ShakePlayer::Play(a, 1);
  ShakePlayer::Play(b, 0);
  EXPECT_EQ(Vibrator(), (std::vector<std::string>{"Stop", R"(Start ["0","100"] ["0","127"])"}));
  Seconds(0.3);
  EXPECT_EQ(ShakePlayer::playingData, b);
  Seconds(1);
  EXPECT_TRUE(Vibrator().empty());
  EXPECT_EQ(ShakePlayer::playingData, nullptr);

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
  EXPECT_EQ(ShakePlayer::playingData, b);
  EXPECT_EQ(Vibrator().size(), 3u);  // start A, stop, start B
}

}  // namespace
}  // namespace tabla
