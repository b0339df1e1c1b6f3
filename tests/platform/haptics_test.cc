// Haptic clips: the clip model read from JSON that Python's json module wrote, what
// VibrationsEffectShowLua loads and hands to the haptics package, and the events of VibrationsManager.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/links/content_links.h"
#include "engine/java/fixture.h"
#include "engine/scene/world.h"
#include "engine/sdk/haptics.h"
#include "platform/platform_env.h"
#include "platform/services/haptic_config.h"
#include "platform/services/vibrations.h"

namespace tabla {
namespace {

using LumenoVibrations::Runtime::HapticConfig;
using testing::PlatformEnv;

// An asset package over a folder: files ending in ".bin" are listed but are no text assets.
class FolderPackage final : public VersionManagerLink {
 public:
  explicit FolderPackage(std::filesystem::path root) : root_(std::move(root)) {}
  bool Contains(const std::string& path) override { return std::filesystem::exists(root_ / path); }
  std::optional<std::string> LoadTextAsset(const std::string& path) override {
    // A clip called "data.bin" is stored as "data.bin.haptic". Contains confirms it but no text
    // comes back, which separates a path that is missing from an asset that is not text.
    if (!Contains(path) || path.ends_with(".bin.haptic")) return std::nullopt;
    return testing::ReadFile(root_ / path);
  }

 private:
  std::filesystem::path root_;
};

// The package link is static, so TearDown takes it out again before env goes.
class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { VersionManagerLink::Install(std::make_shared<FolderPackage>(env.sim.dir / "content")); }
  void TearDown() override { VersionManagerLink::Install(nullptr); }
  // Writes the clip `name` as Python's json.dumps writes the Python expression `clip`.
  void Clip(const std::string& name, const std::string& clip) {
    // The same folder as the player's default hapticClipFolder, so PlayHapticClip finds the file
    // by its bare name.
    const auto path = env.sim.dir / "content" / (folder + name + ".haptic");
    std::filesystem::create_directories(path.parent_path());
    // The shell gets this script within double quotes, so `clip` may use single quotes only, and
    // Python's None where JSON has null.
    const std::string script = "import json,sys; open(sys.argv[1],'w').write(json.dumps(" + clip + "))";
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(testing::RunCommand("python3 -c \"" + script + "\" '" + path.string() + "'"), 0) << clip;
  }
  static std::string Envelopes(const std::string& amplitude, const std::string& frequency) {
    return "{'version':{'major':1,'minor':0,'patch':0},'signals':{'continuous':{'envelopes':{'amplitude':" +
           amplitude + ",'frequency':" + frequency + "}}}}";
  }
  VibrationsEffectShowLua* Player() {
    auto* object = engine::World::Require().CreateGameObject("HapticPlayer");
    return object->AddComponent<VibrationsEffectShowLua>();
  }
  // Keeps the calls that reached the haptics package, in order, and cuts off the prefix "sdk
  // Haptics.", which is 12 characters long.
  std::vector<std::string> HapticsCalls() {
    std::vector<std::string> out;
    for (const auto& line : testing::CallLines(env))
      if (line.rfind("sdk Haptics.", 0) == 0) out.push_back(line.substr(12));
    return out;
  }

  PlatformEnv env;
  const std::string folder = "Assets/ThirdParty/LumenoVibrations/List/";
};

TEST_F(HapticsTest, AClipIsReadAndPlayedWithTheLightImpactAsFallback) {
  struct Case {
    const char* name;
    std::string clip;
    float duration;
    std::vector<bool> emphasis;
  };
  // The duration is the later of the last times of the two envelopes: 2.0 against 1.5 gives 2.0,
  // and 0.25 against 0.5 gives 0.5. An emphasis of None counts as no emphasis, just like an absent
  // one.
  const Case cases[] = {
      {"later_amplitude",
       Envelopes("[{'time':0.0,'amplitude':0.5,'emphasis':{'amplitude':0.9,'frequency':0.3}},{'time':2.0,'amplitude':0.1}]",
                 "[{'time':0.0,'frequency':0.5},{'time':1.5,'frequency':0.2}]"),
       2.0f, {true, false}},
      {"same_end", Envelopes("[{'time':1.5,'amplitude':1.0,'emphasis':None}]", "[{'time':1.5,'frequency':0.5}]"), 1.5f,
       {false}},
      {"later_frequency", Envelopes("[{'time':0.25,'amplitude':1.0}]", "[{'time':0.5,'frequency':None}]"), 0.5f, {false}},
  };
  VibrationsEffectShowLua* player = Player();
  for (const auto& c : cases) {
    Clip(c.name, c.clip);
    player->PlayHapticClip(c.name);
    EXPECT_FLOAT_EQ(player->_playDuration, c.duration) << c.name;
    std::vector<bool> emphasis;
    // The lists hold the latest clip only: the second round expects one point, not the first
    // clip's two plus its own.
    for (const auto& point : player->amplitudeList) emphasis.push_back(point.emphasis.has_value());
    EXPECT_EQ(emphasis, c.emphasis) << c.name;
  }
  // From here on the player still holds the last clip of the loop, later_frequency.
  EXPECT_FLOAT_EQ(player->amplitudeList[0].amplitude, 1.0f);
  EXPECT_EQ(player->frequencyList[0].frequency, 0.0f);  // null: the default
  EXPECT_EQ(HapticsCalls()[0], "SetFallbackPreset(preset:LightImpact)");
  EXPECT_EQ(env.sim.Messages(engine::LogType::Info).back(), "kvwpx Start Play haptic clip later_frequency");
  EXPECT_TRUE(engine::sdk::Haptics::IsPlaying());

  // On a device that cannot play clips, the LightImpact fallback set beforehand is what plays.
  engine::java::Fixture::Global().Load({{"device", {{"hapticClips", false}}}});
  player->PlayHapticClip("same_end");
  EXPECT_EQ(HapticsCalls().back(), "PlayPreset(preset:LightImpact)");
}

TEST_F(HapticsTest, AMissingOrBrokenClipIsNotPlayed) {
  // Two kinds of failure are told apart. An asset that cannot be loaded logs an error and returns,
  // while text that loads but makes no playable clip throws std::invalid_argument: an empty
  // envelope on either side, a time that is a string, or JSON that breaks off.
  Clip("empty", Envelopes("[]", "[{'time':1,'frequency':0.5}]"));
  Clip("nofrequency", Envelopes("[{'time':1,'amplitude':0.5}]", "[]"));
  Clip("wrongtype", Envelopes("[{'time':'soon','amplitude':0.5}]", "[{'time':1,'frequency':0.5}]"));
  Clip("data.bin", Envelopes("[{'time':1,'amplitude':0.5}]", "[{'time':1,'frequency':0.5}]"));
  testing::WriteFile(env.sim.dir / "content" / (folder + "broken.haptic"), "{\"signals\": ");
  VibrationsEffectShowLua* player = Player();
  player->PlayHapticClip("nothere");
  player->PlayHapticClip("data.bin");
  EXPECT_EQ(env.Errors(), (std::vector<std::string>{"hapticAsset " + folder + "nothere.haptic not found!",
                                                    "HapticClip data.bin not found!"}));
  for (const char* name : {"empty", "nofrequency", "wrongtype", "broken"})
    EXPECT_THROW(player->PlayHapticClip(name), std::invalid_argument) << name;
  // Not even SetFallbackPreset was called, so the clip is loaded and checked before the haptics
  // package is touched.
  EXPECT_TRUE(HapticsCalls().empty());
  // The path is folder, name and ".haptic" simply strung together, so the folder has to bring its
  // own slash.
  player->hapticClipFolder = "Other/";
  player->PlayHapticClip("x");
  EXPECT_EQ(env.Errors().back(), "hapticAsset Other/x.haptic not found!");
}

TEST_F(HapticsTest, TheDefaultClipAndDeepClones) {
  // A new config has empty envelopes; the two points on each side come from
  // SetDefaultHapticConfig.
  HapticConfig clip;
  EXPECT_TRUE(clip.signals.continuous.envelopes.amplitude.empty());
  clip.SetDefaultHapticConfig();
  const auto& e = clip.signals.continuous.envelopes;
  ASSERT_EQ(e.amplitude.size(), 2u);
  ASSERT_EQ(e.frequency.size(), 2u);
  EXPECT_EQ(e.amplitude[0].time, 0.5f);
  EXPECT_EQ(e.amplitude[1].time, 1.0f);
  EXPECT_EQ(e.amplitude[1].amplitude, 0.2f);
  EXPECT_FALSE(e.amplitude[0].emphasis);
  EXPECT_EQ(e.frequency[1].frequency, 0.8f);
  EXPECT_EQ(clip.metadata.editor, "LumenoHapticEditor");
  EXPECT_EQ(clip.version.major, 1);

  // A copy of the point, since e is a const reference into the clip.
  auto point = e.amplitude[0];
  point.emphasis = LumenoVibrations::Runtime::emphasis{0.7f, 0.1f};
  auto copy = point.Clone();
  // Changed after the cloning: a clone that shared its emphasis with the original would now read 0
  // instead of 0.7.
  point.emphasis->amplitude = 0;
  EXPECT_EQ(copy.emphasis->amplitude, 0.7f);
}

TEST_F(HapticsTest, TheManagersEventsFollowThePackageWhileItLives) {
  Clip("short", Envelopes("[{'time':0.1,'amplitude':1.0}]", "[{'time':0.1,'frequency':1.0}]"));
  std::vector<std::string> seen;
  // The listeners hold `seen` by reference while the events are static, so the events have to be
  // cleared before the test returns.
  auto started = engine::Delegate<void()>::BindCallable([&] { seen.push_back("started"); });
  auto thrower = engine::Delegate<void()>::BindCallable([] { throw std::runtime_error("listener fault"); });
  auto stopped = engine::Delegate<void()>::BindCallable([&] { seen.push_back("stopped"); });
  // The throwing listener is added first on purpose. "started" must still arrive after it, and its
  // exception ends up as one log entry instead of reaching the player.
  VibrationsManager::PlaybackStarted.Add(thrower);
  VibrationsManager::PlaybackStarted.Add(started);
  VibrationsManager::PlaybackStopped.Add(stopped);
  auto* object = engine::World::Require().CreateGameObject("Vibrations");
  object->AddComponent<VibrationsManager>();
  VibrationsEffectShowLua* player = Player();
  player->PlayHapticClip("short");
  env.sim.Frames(20);  // 20 frames: past the clip's end
  EXPECT_EQ(seen, (std::vector<std::string>{"started", "stopped"}));
  EXPECT_FALSE(VibrationsManager::IsPlaying());
  EXPECT_EQ(env.sim.Messages(engine::LogType::Exception).size(), 1u);
  // With the component gone, the play and stop below must add nothing to `seen`, although the
  // listeners are still attached. StopVibration is static and needs no component.
  engine::DestroyImmediate(object);
  player->PlayHapticClip("short");
  VibrationsManager::StopVibration();
  EXPECT_EQ(seen.size(), 2u);
  VibrationsManager::PlaybackStarted.Clear();
  VibrationsManager::PlaybackStopped.Clear();
}

}  // namespace
}  // namespace tabla
