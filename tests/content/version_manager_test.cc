// The asset package in its simulation mode: assets are the files of the content folder.
#include "content/version_manager.h"

#include <gtest/gtest.h>

#include <ostream>

#include "content/package/asset_package.h"
#include "engine/base/files.h"
#include "support/core_env.h"

namespace tabla {
namespace {

struct AssetCase {
  const char* name;
  std::string path;
  bool listed;
  std::optional<std::string> text;
};

void PrintTo(const AssetCase& c, std::ostream* os) {
  *os << c.name;
}

class VersionManagerTest : public ::testing::TestWithParam<AssetCase> {
 protected:
  void SetUp() override {
    engine::Settings::Global().Set("content.simulation", true);
    content::AssetPackage::Reset();
    testing::WriteFile(env.app() / "content/Assets/Scripts_lua/Main.lua", "function Main() end");
    testing::WriteFile(env.app() / "content/Assets/UI/Panel.prefab", "{}");
    testing::WriteFile(env.app() / "secret.lua", "os.exit()");
  }
  testing::CoreEnv env;
};

TEST_P(VersionManagerTest, ListsAndLoadsOnlyTheContentFolder) {
  const AssetCase& c = GetParam();
  EXPECT_EQ(VersionManager::Contains(c.path), c.listed);
  EXPECT_EQ(VersionManager::ReadTextAsset(c.path), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, VersionManagerTest,
    ::testing::Values(AssetCase{"AScript", "Assets/Scripts_lua/Main.lua", true, "function Main() end"},
                      AssetCase{"ATemplateIsNoTextAsset", "Assets/UI/Panel.prefab", true, std::nullopt},
                      AssetCase{"Missing", "Assets/Scripts_lua/Other.lua", false, std::nullopt},
                      AssetCase{"AFolder", "Assets/Scripts_lua", false, std::nullopt},
                      AssetCase{"ClimbingOut", "Assets/../../secret.lua", false, std::nullopt},
                      AssetCase{"Absolute", "/etc/hostname", false, std::nullopt},
                      AssetCase{"Empty", "", false, std::nullopt},
                      AssetCase{"WithANulByte", std::string("Assets/Scripts_lua/Main.lua\0x", 29), false,
                                std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VersionManagerSettingTest, TheFolderIsASettingAndClearingEmptiesTheDownloads) {
  testing::CoreEnv env;
  testing::WriteFile(env.dir / "elsewhere/Assets/a.lua", "x");
  engine::Settings::Global().Set("content.simulation", true);
  engine::Settings::Global().Set("content.folder", (env.dir / "elsewhere").string());
  content::AssetPackage::Reset();
  EXPECT_TRUE(VersionManager::Contains("Assets/a.lua"));

  testing::WriteFile(env.data() / "Bundles/group1/a.bundle", "data");
  testing::WriteFile(env.data() / "kept.txt", "kept");
  VersionManager::ClearDownloadData();
  EXPECT_TRUE(engine::files::IsDirectory(env.data() / "Bundles"));
  EXPECT_TRUE(engine::files::ListFiles(env.data() / "Bundles").empty());
  EXPECT_FALSE(engine::files::Exists(env.data() / "Bundles/group1"));
  EXPECT_TRUE(engine::files::Exists(env.data() / "kept.txt"));
  content::AssetPackage::Reset();
}

}  // namespace
}  // namespace tabla
