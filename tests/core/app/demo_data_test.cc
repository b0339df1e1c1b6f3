// The demo app's channel record, SDK settings and language files load and cover every key the host
// asks for.
#include <gtest/gtest.h>

#include "core/config/app_data.h"
#include "core/config/third_party_const.h"
#include "core/text/localizable.h"
#include "core/text/multi_language_util.h"
#include "core/util/util.h"
#include "support/core_env.h"

namespace tabla {
namespace {

const std::filesystem::path kDemo = std::filesystem::path(TABLA_SOURCE_DIR) / "examples/demo";

TEST(DemoDataTest, ChannelAndSdkSettingsLoad) {
  testing::CoreEnv env;
  std::filesystem::create_directories(env.app());
  std::filesystem::copy(kDemo / "Resources", env.app() / "Resources",
                        std::filesystem::copy_options::recursive);
  ASSERT_TRUE(AppData::ChannelData());
  EXPECT_FALSE(AppData::ChannelData()->ChannelID.empty());
  for (const char* key : {"adjustAppKey", "adjustSecret", "adjustFacebookAppKey", "buglyAppID", "fcmAppid"}) {
    std::string value;
    EXPECT_TRUE(ThirdPartyConst::TryGetValue(key, &value)) << key;
    EXPECT_FALSE(value.empty()) << key;
  }
}

TEST(DemoDataTest, EveryStartUpTextExistsInEnglishAndFilipino) {
  testing::CoreEnv env;
  std::filesystem::create_directories(env.app());
  std::filesystem::copy(kDemo / "Resources", env.app() / "Resources",
                        std::filesystem::copy_options::recursive);
  std::filesystem::create_directories(Util::DataPath());
  std::filesystem::copy(kDemo / "StreamingAssets/CSLanguage", Util::LanguageDirectory(),
                        std::filesystem::copy_options::recursive);
  EXPECT_EQ(MultiLanguageUtil::GetSupportLanguage(), (std::vector<std::string>{"en", "ph"}));
  std::string (*const keyed[])() = {
      &Localizable::GoDownLoad,   &Localizable::ExitGame,   &Localizable::Update,
      &Localizable::Retry,        &Localizable::AppOutDate, &Localizable::NewVersionApp,
      &Localizable::Skip,         &Localizable::InitError,  &Localizable::NetWorkError,
      &Localizable::UpgradeError, &Localizable::ZipError,   &Localizable::DownLoadTips,
      &Localizable::UseFlow,      &Localizable::Tips,       &Localizable::PCConnectAdministrator,
  };
  for (const char* language : {"en", "ph"}) {
    SCOPED_TRACE(language);
    PersistentDataMgr::SetString("SelectLanguage", language);
    for (auto text : keyed) EXPECT_FALSE(text().empty());
    for (auto state : {GameStateType::AppStartup, GameStateType::AppUpdate, GameStateType::AppRun})
      EXPECT_FALSE(Localizable::GetGameStateStr(state).empty());
    EXPECT_NE(Localizable::GetHotUpgradeTips("12.50").find("12.50"), std::string::npos);
  }
}

}  // namespace
}  // namespace tabla
