// The player seeds the engine's random numbers from the settings, or with 0 under the virtual clock,
// so that such runs repeat exactly.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/random.h"
#include "engine/player/app_player.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using tabla::testing::TempDir;
using tabla::testing::WriteFile;

uint32_t FirstDrawAfterStart(const TempDir& dir, const std::string& settings, bool virtual_clock) {
  WriteFile(dir / "app/settings.json", settings);
  PlayerOptions options;
  options.app = dir / "app";
  options.data = dir / "data";
  options.cache = dir / "cache";
  options.platform = Platform::Desktop;
  options.virtual_clock = virtual_clock;
  Random::InitState(12345);  // whatever an earlier run left behind
  AppPlayer player(options);
  return Random::NextUInt();
}

TEST(RandomSeedTest, TheSettingOrTheVirtualClockFixesTheSeed) {
  struct Case {
    const char* name;
    const char* settings;
    bool virtual_clock;
    std::optional<int> seed;  // nullopt: the generator is left as it was
  };
  const Case cases[] = {
      {"virtual clock without a seed", "{}", true, 0},
      {"virtual clock with a seed", R"({"player": {"randomSeed": 7}})", true, 7},
      {"real clock with a seed", R"({"player": {"randomSeed": -3}})", false, -3},
      {"real clock without a seed", "{}", false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const uint32_t expected = RandomGenerator(c.seed.value_or(12345)).NextUInt();
    EXPECT_EQ(FirstDrawAfterStart(dir, c.settings, c.virtual_clock), expected);
  }
}

}  // namespace
}  // namespace engine
