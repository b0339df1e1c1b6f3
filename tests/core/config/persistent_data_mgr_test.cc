#include "core/config/persistent_data_mgr.h"

#include <gtest/gtest.h>

#include "support/core_env.h"

namespace tabla {
namespace {

TEST(PersistentDataMgrTest, PrefixAppliesToEveryKeyButDeleteAllWipesEverything) {
  testing::CoreEnv env;
  EXPECT_EQ(PersistentDataMgr::GetInt("DeviceTimeStampKey", -1), -1);
  EXPECT_EQ(PersistentDataMgr::GetInt("n"), 0);
  EXPECT_EQ(PersistentDataMgr::GetFloat("f"), 0.0f);
  EXPECT_EQ(PersistentDataMgr::GetString("s", "d"), "d");

  engine::PlayerPrefs::SetString("foreign", "x");
  PersistentDataMgr::Version = "1.2_";
  PersistentDataMgr::SetInt("n", 5);
  PersistentDataMgr::SetFloat("f", 0.25f);
  PersistentDataMgr::SetString("s", "text");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("1.2_n"), 5);
  EXPECT_EQ(engine::PlayerPrefs::GetFloat("1.2_f"), 0.25f);
  EXPECT_EQ(engine::PlayerPrefs::GetString("1.2_s"), "text");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("n"));
  EXPECT_TRUE(PersistentDataMgr::HasKey("s"));
  EXPECT_FALSE(PersistentDataMgr::HasKey("foreign"));
  PersistentDataMgr::DeleteKey("s");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("1.2_s"));

  PersistentDataMgr::DeleteAll();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("foreign"));
  EXPECT_FALSE(PersistentDataMgr::HasKey("n"));
  PersistentDataMgr::SetInt("kept", 1);
  PersistentDataMgr::Save();
  engine::Preferences reopened(env.dir / "prefs.sqlite");
  EXPECT_EQ(reopened.GetInt("1.2_kept"), 1);
}

}  // namespace
}  // namespace tabla
