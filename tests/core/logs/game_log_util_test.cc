// Script-driven log files: one open file at a time, lengths that count what was written, folder
// helpers.
#include "core/logs/game_log_util.h"

#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "logs_fixture.h"

namespace tabla {
namespace {

class GameLogUtilTest : public testing::LogsFixture {
 protected:
  GameLogUtilTest() {
    std::filesystem::create_directories(root);
    GameLogUtil::SetRootPath(root.string() + "/");
  }
  std::filesystem::path root = env.dir / "logs";
};

TEST_F(GameLogUtilTest, WritingAnotherFileClosesTheFirstAndLengthsCountFlushedLines) {
  GameLogUtil::Write("a.log", "alpha");
  EXPECT_EQ(GameLogUtil::GetFileLength("a.log"), 6);
  EXPECT_EQ(testing::ReadFile(root / "a.log"), "alpha\n");
  GameLogUtil::Write("b.log", "beta");
  GameLogUtil::Write("a.log", "again");
  EXPECT_EQ(testing::ReadFile(root / "a.log"), "alpha\nagain\n");
  EXPECT_EQ(testing::ReadFile(root / "b.log"), "beta\n");
  EXPECT_EQ(GameLogUtil::GetFileLength("b.log"), 5);
  GameLogUtil::CloseLogFile();
  GameLogUtil::CloseLogFile();
  EXPECT_EQ(GameLogUtil::GetFileLength("a.log"), 12);
  EXPECT_THROW(GameLogUtil::GetFileLength("none.log"), engine::FileError);
  EXPECT_TRUE(env.Messages(engine::LogType::Error).empty());
}

TEST_F(GameLogUtilTest, FolderHelpers) {
  testing::WriteFile(root / "d/one", "1");
  testing::WriteFile(root / "d/three", "333");
  testing::WriteFile(root / "d/sub/ignored", "not counted");
  EXPECT_EQ(GameLogUtil::DirectorySize((root / "d").string()), 4);
  EXPECT_TRUE(GameLogUtil::DirectoryExist((root / "d").string()));
  EXPECT_FALSE(GameLogUtil::DirectoryExist((root / "d/one").string()));
  GameLogUtil::DirectoryDelete((root / "absent").string(), false);
  EXPECT_THROW(GameLogUtil::DirectoryDelete((root / "d").string(), false), engine::FileError);
  GameLogUtil::FileMove((root / "d/one").string(), (root / "moved/one").string());
  EXPECT_TRUE(GameLogUtil::FileExists((root / "moved/one").string()));
  GameLogUtil::DirectoryDelete((root / "d").string(), true);
  EXPECT_FALSE(GameLogUtil::DirectoryExist((root / "d").string()));
  GameLogUtil::DirectoryCreate((root / "x/y").string());
  EXPECT_TRUE(GameLogUtil::DirectoryExist((root / "x/y").string()));
  GameLogUtil::FileDelete((root / "moved/one").string());
  EXPECT_FALSE(GameLogUtil::FileExists((root / "moved/one").string()));
}

}  // namespace
}  // namespace tabla
