// The core services as the scripts see them, from Lua snippets run in a fresh state.
#include "core/lua/bind_core_services.h"

#include <gtest/gtest.h>

#include "core/util/common_utils.h"
#include "core/util/util.h"
#include "support/core_env.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

using testing::LuaErrorOf;
using testing::LuaEval;

class BindCoreServicesTest : public ::testing::Test {
 protected:
  BindCoreServicesTest() {
    env_.WriteChannel("gp", "beta", "Tabla Casino");
    BindCoreServices(state_);
  }
  std::string Eval(const std::string& expression) {
    return LuaEval<std::string>(state_, "tostring(" + expression + ")");
  }

  testing::CoreEnv env_;
  engine::lua::State state_;
};

TEST_F(BindCoreServicesTest, ReadsAndWritesReachTheHost) {
  const std::pair<const char*, std::string> reads[] = {
      {"TablaConst.SupportLanguageFileName", "SupportLanguage.txt"},
      {"TablaConst.IpInfoVaildDuration", "604800"},
      {"TablaConst.IPKeyValue", "Hw4eYt8rJn2ZcV6"},
      {"Dravik.AppConst.AppName", "Dravik"},
      {"Dravik.AppConst.GameFrameRate", "30"},
      {"Dravik.AppConst.DebugMode", "false"},
      {"Dravik.AppConst.FrameworkRoot", env_.app().string() + "/Dravik"},
      {"Dravik.Util.LanguageDirectory", Util::LanguageDirectory()},
      {"Dravik.Util.AppContentPath()", Util::AppContentPath(false)},
      {"Dravik.Util.AppContentPath(true)", Util::AppContentPath(true)},
      {"Dravik.Util.md5('abc')", "900150983cd24fb0d6963f7d28e17f72"},
      {"Dravik.Util.CheckRuntimeFile()", "0"},
      {"Dravik.Util.HotUpdateInfoUrl",
       "https://api.tabla.example/version/upgrade/client_update_config?channel=gp_beta"},
      {"AppData.ChannelData.AppName", "Tabla Casino"},
      {"AppData.ChannelData:ToString()",
       "ChannelID:gp - Version:1.2.3 - Branch:beta - Svn:7 - ModuleCtl:2 - AppName:Tabla Casino"},
      {"AppData.ChannelData == AppData.ChannelData", "true"},
      {"AppData.HotUpdateData", "nil"},
      {"LogLevel.FatalLevel", "4"},
      {"Logger.Level", "0"},
      {"PersistentDataMgr.GetInt('n')", "0"},
      {"PersistentDataMgr.GetInt('n', -1)", "-1"},
      {"PersistentDataMgr.GetString('s', 'dflt')", "dflt"},
      {"CommonUtils.CompareVersion('1.10', '1.9')", "1"},
      {"CommonUtils.TransformNetSpeedStr(3, 2)", "1.5MB/s"},
      {"CommonUtils.CreateMD5Hash('abc')", "900150983CD24FB0D6963F7D28E17F72"},
      {"CommonUtils.EscapeURL('a b&c')", "a+b%26c"},
      {"CommonUtils.GetKeyCodeNum('escape')", "27"},
      {"CorvanaLabelLanguageData.keyValPattern", R"re((.*)\s=\s"(.*)")re"},
      // The editor's tables exist, without members.
      {"type(EditorConst) .. type(EditorUtils)", "tabletable"},
      {"tostring(next(EditorConst)) .. tostring(next(EditorUtils)) .. tostring(EditorConst.BuildPath)",
       "nilnilnil"},
  };
  for (const auto& [expression, expected] : reads) EXPECT_EQ(Eval(expression), expected) << expression;

  state_.DoString(R"(
    TablaConst.RunningKey = "RunKey2"
    TablaConst.IPKeyValue = "script-key"
    Dravik.AppConst.DebugMode = true
    Dravik.AppConst.SocketPort = 9001
    AppData.ChannelData.Svn = 99
    Logger.Level = LogLevel.ErrorLevel
    PersistentDataMgr.Version = "p_"
    PersistentDataMgr.SetInt("n", 3)
    CommonUtils.SaveToFile("keys.json", "k", "v")
  )");
  EXPECT_EQ(TablaConst::RunningKey, "RunKey2");
  TablaConst::RunningKey = "RunningKey";
  EXPECT_EQ(TablaConst::IPKeyValue(), "script-key");
  EXPECT_TRUE(AppConst::DebugMode);
  EXPECT_EQ(AppConst::SocketPort(), 9001);
  AppConst::ForgetWrittenSettings();
  EXPECT_EQ(AppData::ChannelData()->Svn, 99);
  EXPECT_EQ(Logger::Level(), LogLevel::ErrorLevel);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("p_n"), 3);
  EXPECT_EQ(CommonUtils::GetByFile("keys.json", "k", ""), "v");

  EXPECT_NE(LuaErrorOf(state_, "Dravik.AppConst.AppName = 'x'").find("read-only"), std::string::npos);
  EXPECT_NE(LuaErrorOf(state_, "EditorUtils.Tool = 1").find("'EditorUtils.Tool' is not a field or property"),
            std::string::npos);
  EXPECT_NE(LuaErrorOf(state_, "Dravik.AppConst.FrameworkRoot = 'x'").find("read-only"), std::string::npos);
  EXPECT_NE(LuaErrorOf(state_, "Dravik.Util.md5file('absent.bin')").find("md5file() fail, error:"),
            std::string::npos);
  EXPECT_NE(LuaErrorOf(state_, "CommonUtils.CompareVersion('1..2', '1')").find("is not a 32-bit integer"),
            std::string::npos);
}

TEST_F(BindCoreServicesTest, RecordsListsAndMapsCross) {
  auto record = std::make_shared<HotUpdateData>();
  record->VDic = "https://cdn/";
  AppData::SetHotUpdateData(record);
  state_.DoString("AppData.HotUpdateData.SvnVersion = 12");
  EXPECT_EQ(record->SvnVersion, 12);
  EXPECT_EQ(Eval("AppData.HotUpdateData:GetVersionsPath()"), "https://cdn/");

  // Assigning the held record keeps it; a record the host no longer holds is stored as a copy.
  auto original = AppData::ChannelData();
  state_.DoString("held = AppData.ChannelData; AppData.ChannelData = held; AppData.ChannelData = nil");
  EXPECT_EQ(AppData::ChannelData(), original);
  AppData::SetChannelData(nullptr);
  state_.DoString("held.Branch = 'gamma'; AppData.ChannelData = held");
  ASSERT_TRUE(AppData::Holds(AppData::ChannelData().get()));
  EXPECT_NE(AppData::ChannelData(), original);
  EXPECT_EQ(AppData::ChannelData()->ToString(),
            "ChannelID:gp - Version:1.2.3 - Branch:gamma - Svn:7 - ModuleCtl:2 - AppName:Tabla Casino");

  testing::WriteFile(std::filesystem::path(Util::LanguageDirectory()) / "SupportLanguage.txt",
                     R"({"common": "en,ph", "tablacasino": "en,ph,id"})");
  testing::WriteFile(std::filesystem::path(Util::LanguageDirectory()) / "CSLocalizable_PH.txt",
                     "Retry = \"Subukan muli\"\n");
  HostLinks::Get().package_text = [](const std::string&) -> std::optional<std::string> {
    return "-------- Prefab:UI/Lobby.prefab\nLobby/Title = \"Mabuhay\"\n";
  };
  SystemLanguage::SetSource([] { return std::string("fil"); });
  const std::pair<const char*, const char*> reads[] = {
      {"table.concat(MultiLanguageUtil.GetSupportLanguage(), ',')", "en,ph,id"},
      {"table.concat(MultiLanguageUtil.GetCommonLanguage(), ',')", "en,ph"},
      {"MultiLanguageUtil.GetSystemLanguageShort()", "ph"},
      {"MultiLanguageUtil.FindLanguageShort()", "ph"},
      {"MultiLanguageUtil.GetPlayerLanguageShort()", "ph"},
      {"MultiLanguageUtil.GetCSLocalizableText('ph', 'Retry', true)", "Subukan muli"},
      {"MultiLanguageUtil.FindLableInfoByPath('UI/Lobby', 'ph')['Lobby/Title']", "Mabuhay"},
      // Maps cross as ScriptMap userdata.
      {"getmetatable(MultiLanguageUtil.FindLableInfoByPath('UI/Lobby', 'ph')) == ScriptMap", "true"},
      {"getmetatable(MultiLanguageUtil.ReadLanguageLabelInfo('en', true).allLabelData['UI/Lobby']) == "
       "ScriptMap",
       "true"},
      {"MultiLanguageUtil.ReadLanguageLabelInfo('en', false).allLabelData['UI/Lobby']['Lobby/Title']",
       "Mabuhay"},
      {"MultiLanguageUtil.ReadLanguageLabelInfo('en', true).language", "en"},
  };
  for (const auto& [expression, expected] : reads) EXPECT_EQ(Eval(expression), expected) << expression;
}

}  // namespace
}  // namespace tabla
