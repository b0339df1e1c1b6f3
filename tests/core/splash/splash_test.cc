// The start scene's splash components under the virtual clock: the logo's end, its start-up sound,
// and the timed scene load.
#include <gtest/gtest.h>

#include "core/splash/splash_screen.h"
#include "core/splash/splash_types.h"
#include "core/splash/start_game.h"
#include "engine/assets/wav.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "support/core_env.h"

namespace tabla {
namespace {

class SplashTest : public ::testing::Test {
 protected:
  // The types are registered and the sound file is written before a test body adds its components.
  SplashTest() {
    RegisterSplashTypes();
    engine::RegisterAudioTypes();
    const std::vector<float> tone(800, 0.25f);
    const std::vector<uint8_t> wav = engine::EncodeWav(tone, 1, 8000);
    testing::WriteFile(env.app() / "Resources/InitSceneAudio/luomaro.wav",
                       std::string(wav.begin(), wav.end()));
    // "Lobby" is the only scene that exists here. Its single object, LobbyRoot, shows a test that
    // the load has happened.
    world.scenes().SetSource([](std::string_view name) -> std::optional<std::string> {
      if (name == "Lobby") return R"({"objects": [{"name": "LobbyRoot"}]})";
      return std::nullopt;
    });
  }
  // Steps frames until `done` holds; the game time then, or -1.
  double TimeWhen(const std::function<bool()>& done, int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      world.Step();
      if (done()) return engine::Time::time();
    }
    return -1;
  }

  testing::CoreEnv env;
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
};

TEST_F(SplashTest, TheLogoWithoutASkeletonEndsAtOnce) {
  engine::GameObject* logo = engine::GameObject::Create("Logo");
  logo->AddComponent<StartGame>();
  // The flag is static and shared by all logos, so a value left over from an earlier test would
  // show here.
  EXPECT_FALSE(StartGame::TimeCountEnd());
  // With no skeleton there is nothing to wait for: the first frame sets the flag and switches the
  // logo off.
  world.Step();
  EXPECT_TRUE(StartGame::TimeCountEnd());
  EXPECT_FALSE(logo->activeSelf());
}

TEST_F(SplashTest, TheLogoPlaysOnceSoundsAtItsAudioEventAndEndsAfterShowTime) {
  engine::GameObject* logo = engine::GameObject::Create("Logo");
  auto* skeleton = logo->AddComponent<engine::SkeletonAnimation>();
  auto data = std::make_shared<engine::SkeletonDataAsset>();
  data->animations["logo"] = 2;
  // "fade" comes earlier, at 0.2, so a sound expected near 0.5 also proves that other events do
  // not start it.
  data->SetEvents("logo", {{"audio", 0.5f}, {"fade", 0.2f}});
  skeleton->skeletonDataAsset = data;
  skeleton->initialAnimation = "logo";
  skeleton->Initialize(true);
  auto* source = logo->AddComponent<engine::AudioSource>();
  logo->AddComponent<StartGame>();
  world.Step();
  ASSERT_NE(skeleton->state()->GetCurrent(0), nullptr);
  // A recorded play counts as well as a running one, so the check does not depend on the sound
  // still playing when the frame ends.
  const double sounded = TimeWhen([&] { return !source->plays().empty() || source->isPlaying(); });
  // An event is noticed only when a frame is stepped, so the time may be off by a frame; the tiny
  // extra absorbs rounding.
  EXPECT_NEAR(sounded, 0.5, 1.0 / 30 + 1e-6);
  ASSERT_NE(source->clip(), nullptr);
  // The clip's name is that of the file written by the fixture, without folder or extension.
  EXPECT_EQ(source->clip()->name(), "luomaro");
  const double ended = TimeWhen([] { return StartGame::TimeCountEnd(); });
  EXPECT_NEAR(ended, 2.5, 1.0 / 30 + 1e-6);
  EXPECT_FALSE(logo->activeSelf());
}

TEST_F(SplashTest, TheLogoPlaysTheConfiguredAnimationOfASkeletonComponentOnce) {
  engine::GameObject* logo = engine::GameObject::Create("Logo");
  auto* skeleton = logo->AddComponent<engine::SkeletonAnimation>();
  auto data = std::make_shared<engine::SkeletonDataAsset>();
  data->animations["logo"] = 2;
  skeleton->skeletonDataAsset = data;
  skeleton->initialAnimation = "logo";
  // Set to true on purpose: the entry's Loop must be false below, which shows that StartGame does
  // not take over this setting.
  skeleton->loop = true;
  skeleton->Initialize(true);
  logo->AddComponent<StartGame>();
  world.Step();
  ASSERT_NE(skeleton->state(), nullptr);
  const auto entry = skeleton->state()->GetCurrent(0);
  // Stops the test here, because the next lines read through the entry.
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->Animation, "logo");
  EXPECT_FALSE(entry->Loop);
  EXPECT_NEAR(TimeWhen([] { return StartGame::TimeCountEnd(); }), 2.5, 1.0 / 30 + 1e-6);
}

TEST_F(SplashTest, TheSplashLoadsItsSceneAfterItsDurationOrOnlyWarnsWithoutOne) {
  // LoadScene is left unset, so this splash only warns, and it does so in its first frame.
  engine::GameObject::Create("Unnamed")->AddComponent<Halvarin::SplashScreen>();
  world.Step();
  EXPECT_EQ(env.Messages(engine::LogType::Warning),
            std::vector<std::string>{"SplashScreen: Load scene not set"});

  auto* splash = engine::GameObject::Create("Splash")->AddComponent<Halvarin::SplashScreen>();
  // Set after AddComponent but before the next step, which is early enough for the splash to see
  // it.
  splash->LoadScene = "Lobby";
  // A frame has already passed, so the 3.5 is measured from here and not from zero.
  const double start = engine::Time::time();
  const double loaded = TimeWhen([] { return engine::GameObject::Find("LobbyRoot") != nullptr; });
  EXPECT_NEAR(loaded - start, 3.5, 1.0 / 30 + 1e-6);
  // The load replaces the running scene, so the splash's own object is gone with it.
  EXPECT_EQ(engine::GameObject::Find("Splash"), nullptr);
}

}  // namespace
}  // namespace tabla
