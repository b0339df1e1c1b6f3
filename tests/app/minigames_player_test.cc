// The minigames example as a user runs it: three dice records, a replay with chosen colours, then one
// Plinko way-table row shot for each result, every ball landing where its row says.
#include <gtest/gtest.h>

#include <regex>

#include "support/temp_dir.h"

namespace {

using tabla::testing::RunCommand;

// The engine's random numbers are seeded from the clock, so the throws (and how often one fails and
// is thrown again) differ between runs: 150 s of virtual time leave room for that.
TEST(MinigamesPlayerTest, RollsReplaysAndShootsEveryResult) {
  tabla::testing::TempDir dir;
  std::string out;
  std::string cmd = std::string(TABLA_BINARY_DIR) + "/src/app/tabla-player --app " + TABLA_SOURCE_DIR +
                    "/examples/minigames --data " + (dir / "data").string() + " --cache " + (dir / "cache").string() +
                    " --virtual-clock --platform desktop --seconds 150 --log-all 2>&1";
  ASSERT_EQ(RunCommand(cmd, &out), 0) << out;
  auto count = [&](const std::string& pattern) {
    std::regex re(pattern);
    return std::distance(std::sregex_iterator(out.begin(), out.end(), re), std::sregex_iterator());
  };
  EXPECT_EQ(count(R"(minigames roll \d: ColorGameFrames=\{\ttop=[1-6]{3}\n)"), 3) << out.substr(0, 4000);
  EXPECT_EQ(count(R"(replay done: top faces show red,blue,green, OnCollisionEnter [1-9]\d*)"), 1);
  for (int r = 1; r <= 17; ++r)
    EXPECT_EQ(count("minigames OnBallDownOver PlinkoBall" + std::to_string(r) + ": result " + std::to_string(r) + "\n"), 1)
        << r;
  EXPECT_EQ(count("17 of 17 balls landed on their row's result"), 1);
}

}  // namespace
