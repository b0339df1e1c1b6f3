// The root and the log files: it adds the daily log by name and closes the script log file when it
// goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/logs/ad_local_log.h"
#include "core/logs/bind_logs.h"
#include "core/logs/game_log_util.h"
#include "support/host_fixture.h"

namespace tabla {
namespace {

// How many descriptors of this process have `path` open.
int OpenCount(const std::filesystem::path& path) {
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error) == path) ++count;
  }
  return count;
}

class RootLogsTest : public testing::HostFixture {};

TEST_F(RootLogsTest, TheRootAddsTheDailyLogAndClosesTheScriptLogFileWhenItGoes) {
  RegisterLogTypes();
  TablaClient* root = StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  EXPECT_EQ(ADLocalLog::Instance(), root->gameObject()->GetComponent<ADLocalLog>());
  EXPECT_TRUE(ADLocalLog::IsCanLog());

  const std::filesystem::path file = env.dir / "game.log";
  GameLogUtil::SetRootPath(env.dir.path().string() + "/");
  GameLogUtil::Write("game.log", "line");
  EXPECT_EQ(OpenCount(file), 1);
  engine::DestroyImmediate(root->gameObject());
  EXPECT_EQ(OpenCount(file), 0);
  EXPECT_EQ(ADLocalLog::Instance(), nullptr);
  GameLogUtil::SetRootPath("");
}

}  // namespace
}  // namespace tabla
