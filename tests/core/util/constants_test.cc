#include <gtest/gtest.h>

#include <regex>

#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/config/corvana_app_util.h"
#include "core/config/hot_update_data.h"
#include "core/config/tabla_const.h"
#include "core/config/third_party_const.h"
#include "core/util/util.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "support/core_env.h"
#include "support/recorder.h"

namespace tabla {
namespace {

using testing::CoreEnv;

TEST(TablaConstTest, FieldsHoldTheirNamesAndValues) {
  const std::pair<const std::string*, const char*> fields[] = {
      {&TablaConst::SvnVersionKey, "SvnVersionKey"},
      {&TablaConst::HotUpdateInfoFile, "HotUpdate.txt"},
      {&TablaConst::ServerInfoBundleName, "Info"},
      {&TablaConst::LocalInfoBundleName, "Info_Local"},
      {&TablaConst::LocalFileVersionName, "Info_Version"},
      {&TablaConst::LanguageBundleName, "language"},
      {&TablaConst::CSLanguageZipName, "CSLanguage.zip"},
      {&TablaConst::SupportLanguage, "SupportLanguage"},
      {&TablaConst::SupportLanguageFileName, "SupportLanguage.txt"},
      {&TablaConst::CSLanguageVersionFileName, "CSLanguageVersion.txt"},
      {&TablaConst::SupportLanguageBundleName, "Language/SupportLanguage"},
      {&TablaConst::PrefabLabelLanguage, "PrefabLabelIn_{0}"},
      {&TablaConst::PrefabLabelLanguageBundleName, "Language/PrefabLabelIn_{0}"},
      {&TablaConst::DeviceTimeStampKey, "DeviceTimeStampKey"},
      {&TablaConst::RunningKey, "RunningKey"},
      {&TablaConst::LoadingViewPath, "UI/Reservation/Prefab/Loading"},
      {&TablaConst::TipsViewPath, "UI/Reservation/Prefab/LocalTipsPanel"},
      {&TablaConst::NetDetectionViewPath, "UI/Reservation/Prefab/UINetWorkDetection"},
      {&TablaConst::CSLanguageVersionKey, "CSLanguageVersionKey"},
      {&TablaConst::HotUpdateURLProtocolKey, "HotUpdateURLProtocolKey"},
      {&TablaConst::HotUpdateURLHostKey, "HotUpdateURLHostKey"},
      {&TablaConst::HotUpdateURLPathKey, "HotUpdateURLPathKey"},
      {&TablaConst::HotUpdateURLValidCount, "HotUpdateURLValidCount"},
      {&TablaConst::LocalHotUpdateVersionKey, "LocalHotUpdateVersionKey"},
      {&TablaConst::IPProtocol, "https"},
      {&TablaConst::IPPath, "json"},
      {&TablaConst::HotUpdateURLPath, "version/upgrade/client_update_config"},
  };
  for (const auto& [field, value] : fields) EXPECT_EQ(*field, value);
  EXPECT_EQ(TablaConst::IpInfoVaildDuration, 604800);
  EXPECT_EQ(std::string(TablaConst::kIPKeyValueDefault).size(), 15u);
  EXPECT_EQ(CorvanaAppUtil::osDir, "android");
}

TEST(TablaConstTest, SettingsBackedFieldsReadSettingsUntilWritten) {
  CoreEnv env;
  EXPECT_EQ(TablaConst::IPKeyValue(), "Hw4eYt8rJn2ZcV6");
  EXPECT_EQ(TablaConst::IPHost(), TablaConst::kIPHostDefault);
  EXPECT_EQ(TablaConst::HotUpdateURLHost(), TablaConst::kHotUpdateURLHostDefault);
  EXPECT_EQ(TablaConst::HotUpdateURLProtocol(), "https");

  engine::Settings::SetGlobal(engine::Settings::FromJson(
      R"({"core": {"ipHost": "127.0.0.1:8081", "ipKeyValue": "k2", "hotUpdateURLHost": "api.local",
                   "hotUpdateURLProtocol": "http"}})"));
  EXPECT_EQ(TablaConst::HotUpdateURLProtocol(), "http");
  EXPECT_EQ(TablaConst::IPHost(), "127.0.0.1:8081");
  EXPECT_EQ(TablaConst::IPKeyValue(), "k2");
  EXPECT_EQ(TablaConst::HotUpdateURLHost(), "api.local");

  TablaConst::SetIPKeyValue("from-script");
  TablaConst::SetHotUpdateURLHost("h.script");
  EXPECT_EQ(TablaConst::IPKeyValue(), "from-script");
  EXPECT_EQ(TablaConst::HotUpdateURLHost(), "h.script");
  EXPECT_EQ(TablaConst::IPHost(), "127.0.0.1:8081");
}

TEST(AppConstTest, TheGameServerComesFromSettingsUntilWritten) {
  CoreEnv env;
  EXPECT_EQ(AppConst::SocketAddress(), "");
  EXPECT_EQ(AppConst::SocketPort(), 0);
  engine::Settings::SetGlobal(
      engine::Settings::FromJson(R"({"core": {"socketAddress": "127.0.0.1", "socketPort": 4100}})"));
  EXPECT_EQ(AppConst::SocketAddress(), "127.0.0.1");
  EXPECT_EQ(AppConst::SocketPort(), 4100);
  AppConst::SetSocketPort(9);
  EXPECT_EQ(AppConst::SocketPort(), 9);
  engine::Settings::SetGlobal(engine::Settings::FromJson(R"({"core": {"socketPort": 70000}})"));
  AppConst::ForgetWrittenSettings();
  EXPECT_THROW(AppConst::SocketPort(), engine::SettingsError);
}

TEST(UtilTest, FolderFormulas) {
  CoreEnv env;
  const std::string data = env.data().string();
  const std::string streaming = (env.app() / "StreamingAssets").string();
  EXPECT_EQ(Util::DataPath(), data + "/dravik/");
  EXPECT_EQ(Util::AssetDirectory(), data + "/dravik/");
  EXPECT_EQ(Util::BundleDirectory(), data + "/dravik/AssetBundle/");
  EXPECT_EQ(Util::LanguageDirectory(), data + "/dravik/CSLanguage/");
  EXPECT_EQ(Util::AppContentPath(true), streaming + "/");
  EXPECT_EQ(Util::AppContentPath(), streaming + "/android/");
  EXPECT_EQ(Util::StreamingBundleDirectory(), streaming + "/android/zip/ab/");
  EXPECT_EQ(Util::GetBundleLocalPathByName("ui_main"), data + "/dravik/AssetBundle/ui_main.assetbundle");
  EXPECT_EQ(Util::GetKestroBundleLocalPath("a/b.ab"), data + "/dravik/AssetBundle/a/b.ab");
  EXPECT_EQ(Util::GetKestroBundleStreamingPath("a/b.ab"), streaming + "/android/zip/ab/a/b.ab");
  EXPECT_EQ(Util::TempCachePath(), env.cache().string() + "/dravik/");
  EXPECT_EQ(AppConst::FrameworkRoot(), env.app().string() + "/Dravik");
  // Computed on first use and kept: a later change of folders does not move it.
  const std::string cache_file = Util::CacheFilePath();
  EXPECT_TRUE(cache_file.ends_with("/dravik/CacheFile/"));
  engine::Application::Configure({env.app(), env.data(), env.dir / "elsewhere"}, engine::Platform::Desktop);
  EXPECT_EQ(Util::CacheFilePath(), cache_file);
}

struct UrlCase {
  const char* name;
  std::string branch;
  std::optional<int> count;
  std::optional<std::string> protocol_key, host_key, path_key;
  std::vector<std::string> readings;
  int final_count;
};

TEST(UtilTest, VersionInfoUrlWithOverrides) {
  const std::string builtin = "https://api.tabla.example/version/upgrade/client_update_config?channel=gp";
  const UrlCase cases[] = {
      {"plain", "", {}, {}, {}, {}, {builtin, builtin}, 0},
      {"branch joins with _", "beta", {}, {}, {}, {}, {builtin + "_beta"}, 0},
      {"two uses then built-in",
       "",
       2,
       "http",
       "10.0.0.5:8080",
       "dev/cfg",
       {"http://10.0.0.5:8080/dev/cfg?channel=gp", "http://10.0.0.5:8080/dev/cfg?channel=gp", builtin},
       0},
      {"missing parts default to built-in ones",
       "",
       1,
       "http",
       {},
       {},
       {"http://api.tabla.example/version/upgrade/client_update_config?channel=gp", builtin},
       0},
      {"no protocol key: count untouched", "", 3, {}, "other.host", "p", {builtin, builtin}, 3},
      {"count 0: override idle", "", 0, "http", "other.host", "p", {builtin}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreEnv env;
    env.WriteChannel("gp", c.branch);
    if (c.count) PersistentDataMgr::SetInt("HotUpdateURLValidCount", *c.count);
    if (c.protocol_key) PersistentDataMgr::SetString("HotUpdateURLProtocolKey", *c.protocol_key);
    if (c.host_key) PersistentDataMgr::SetString("HotUpdateURLHostKey", *c.host_key);
    if (c.path_key) PersistentDataMgr::SetString("HotUpdateURLPathKey", *c.path_key);
    std::vector<std::string> got;
    for (size_t i = 0; i < c.readings.size(); ++i) got.push_back(Util::HotUpdateInfoUrl());
    EXPECT_EQ(got, c.readings);
    EXPECT_EQ(PersistentDataMgr::GetInt("HotUpdateURLValidCount"), c.final_count);
  }
}

TEST(UtilTest, VersionInfoUrlUsesPrefixedKeysAndTheLocalHotfixUrl) {
  CoreEnv env;
  env.WriteChannel("gp", "");
  PersistentDataMgr::Version = "v2_";
  engine::PlayerPrefs::SetInt("v2_HotUpdateURLValidCount", 1);
  engine::PlayerPrefs::SetString("v2_HotUpdateURLProtocolKey", "http");
  HostLinks::Get().local_hotfix_info_url = [] {
    return std::optional<std::string>("http://dev:80/hotupdate/HotUpdate.txt");
  };
  EXPECT_EQ(Util::HotUpdateInfoUrl(), "http://dev:80/hotupdate/HotUpdate.txt");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("v2_HotUpdateURLValidCount"), 1);
  HostLinks::Get().local_hotfix_info_url = [] { return std::optional<std::string>(); };
  EXPECT_EQ(Util::HotUpdateInfoUrl(),
            "http://api.tabla.example/version/upgrade/client_update_config?channel=gp");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("v2_HotUpdateURLValidCount"), 0);
}

TEST(AppDataTest, ChannelRecordLoadsOnceAndHasItsTextForm) {
  CoreEnv env;
  env.WriteChannel("gp", "beta", "Tabla Casino");
  auto first = AppData::ChannelData();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->ToString(),
            "ChannelID:gp - Version:1.2.3 - Branch:beta - Svn:7 - ModuleCtl:2 - AppName:Tabla Casino");
  std::filesystem::remove(env.app() / "Resources/Data/ChannelData.asset");
  engine::Resources::ClearCache();
  EXPECT_EQ(AppData::ChannelData(), first);
  EXPECT_TRUE(env.reports.empty());
}

TEST(AppDataTest, FailedChannelLoadAbortsWithDialogReportAndErrorLog) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"missing", std::nullopt},
      {"not JSON", "{ChannelID"},
      {"another type", R"({"$type": "SDKConfigData", "sdkConfigInfo": []})"},
  };
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    CoreEnv env;
    std::vector<std::string> dialogs;
    HostLinks::Get().abort_error = [&](const std::string& tips) { dialogs.push_back(tips); };
    if (content) env.WriteResource("Data/ChannelData.asset", *content);
    EXPECT_EQ(AppData::ChannelData(), nullptr);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Failed initialization! Code:1"});
    ASSERT_EQ(env.reports.size(), 1u);
    EXPECT_EQ(env.reports[0].name, "InitFaild");
    EXPECT_TRUE(std::regex_search(env.reports[0].message,
                                  std::regex(R"(^AppData:\d{4}-\d\d-\d\d \d\d:\d\d:\d\dData/ChannelData)")))
        << env.reports[0].message;
    auto errors = env.Messages(engine::LogType::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(),
              env.reports[0].message.substr(std::string("AppData:2024-01-01 00:00:00").size()));

    // The next reading tries again.
    env.WriteChannel("gp", "");
    engine::Resources::ClearCache();
    ASSERT_TRUE(AppData::ChannelData());
    EXPECT_EQ(dialogs.size(), 1u);
  }
}

TEST(ThirdPartyConstTest, FirstPairOfAKeyWinsAndAMissingAssetThrows) {
  CoreEnv env;
  std::string val = "unchanged";
  EXPECT_THROW(ThirdPartyConst::TryGetValue("adjustAppKey", &val), std::runtime_error);
  env.WriteResource("Data/SDKConfigData.asset", R"({"$type": "SDKConfigData", "sdkConfigInfo": [
      {"key": "adjustAppKey", "val": "first"}, {"key": "fcmAppid", "val": "f"},
      {"key": "adjustAppKey", "val": "second"}]})");
  engine::Resources::ClearCache();
  EXPECT_TRUE(ThirdPartyConst::TryGetValue("adjustAppKey", &val));
  EXPECT_EQ(val, "first");
  EXPECT_TRUE(ThirdPartyConst::TryGetValue("fcmAppid", &val));
  EXPECT_EQ(val, "f");
  EXPECT_FALSE(ThirdPartyConst::TryGetValue("buglyAppID", &val));
  EXPECT_EQ(ThirdPartyConst::sdkCfgDataMap().size(), 2u);
}

TEST(HotUpdateDataTest, ReadsKeysInAnyCaseAndKeepsDefaultsForMissingOnes) {
  auto data = HotUpdateData::FromJson(
      R"({"minversion": "1.0.0", "VERSION": "1.2.0", "SvnVersion": "42", "MinSvnVersion": 3,
          "DownLoadURL": "https://x/app.apk", "VDic": "https://cdn/", "extra": [1], "ServerURL": null})");
  EXPECT_EQ(data.MinVersion, "1.0.0");
  EXPECT_EQ(data.Version, "1.2.0");
  EXPECT_EQ(data.SvnVersion, 42);
  EXPECT_EQ(data.MinSvnVersion, 3);
  EXPECT_EQ(data.GetVersionsPath(), "https://cdn/");
  EXPECT_EQ(data.ServerURL, "");
  EXPECT_EQ(data.ToString(),
            "MinVersion: 1.0.0 \n Version:1.2.0\n ServerURL:\n BDicPath:\n MinSvnVersion:3\n SvnVersion:42\n "
            "DownLoadURL:https://x/app.apk");
  EXPECT_THROW(HotUpdateData::FromJson("[]"), std::runtime_error);
  EXPECT_THROW(HotUpdateData::FromJson(R"({"SvnVersion": "4x"})"), std::runtime_error);
}

TEST(UtilTest, ClearChildDestroysChildrenLastFirstAndClearMemoryRunsTheLuaCollection) {
  CoreEnv env;
  engine::World world({.virtual_clock = true});
  testing::Journal journal;
  engine::GameObject* parent = world.CreateGameObject("parent");
  for (const char* name : {"c0", "c1", "c2"}) {
    engine::GameObject* child = world.CreateGameObject(name);
    child->AddComponent<testing::Recorder>(&journal, name);
    child->transform()->SetParent(parent->transform());
  }
  Util::ClearChild(nullptr);
  Util::ClearChild(parent->transform());
  world.Step();
  EXPECT_EQ(parent->transform()->childCount(), 0);
  std::vector<std::string> destroyed;
  for (const auto& line : journal.lines)
    if (line.ends_with(".OnDestroy")) destroyed.push_back(line);
  EXPECT_EQ(destroyed, (std::vector<std::string>{"c2.OnDestroy", "c1.OnDestroy", "c0.OnDestroy"}));

  Util::ClearMemory();
  int collections = 0;
  HostLinks::Get().lua_gc = [&] { ++collections; };
  Util::ClearMemory();
  EXPECT_EQ(collections, 1);
}

}  // namespace
}  // namespace tabla
