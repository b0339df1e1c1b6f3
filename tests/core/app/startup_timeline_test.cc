// The host's start under the virtual clock, from the root's first frame to the scripts' frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/config/app_const.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/util/util.h"
#include "engine/base/files.h"
#include "engine/scene/application.h"
#include "support/host_fixture.h"

namespace tabla {
namespace {

using testing::HostFixture;

class StartupTimelineTest : public HostFixture {};

TEST_F(StartupTimelineTest, AFirstStartRunsTheWholeRoadInOrder) {
  StartRoot();
  ASSERT_TRUE(RunUntil([&] { return journal.Count("CorvanaHttpClient.releaseMessage") == 2; }));
  const std::vector<std::string> expected = {
      "UpdateManager.RequestVersionInfo(False)",
      "PanelManager.CreatePanel UI/Reservation/Prefab/Loading Loading False",
      "BuglyToolkit.OnInit",
      "AdjustToolKit.OnInit",
      "modules NativeModule,InputModule,LuaModule,NetModule",
      "FirebaseUtils.OnInit",
      "FBToolKit.OnInit",
      "sdk ready",
      "VersionManager.ClearDownloadData",
      "VersionManager.Init",
      "FSMState change AppStartup --> AppUpdate",
      "UpdateManager.HotUpdateHandle",
      "FSMState change AppUpdate --> AppRun",
      "progress Loading 1",
      "VersionManager.HandleAutoDownload",
      "游戏开始运行",
      "LuaState start",
      "script Main",
      "script OnStart",
      "script GameUpdate 0.0333 0.0333",
      "TcpClient.TickClient",
      "CorvanaHttpClient.releaseMessage",
      "script GameUpdate 0.0333 0.0333",
      "TcpClient.TickClient",
      "CorvanaHttpClient.releaseMessage",
  };
  EXPECT_EQ(journal.events, expected);

  // The wrappers start 0.1 s apart; the machine runs only after the fourth wait, and no script runs
  // before the run state.
  const double first = journal.TimeOf("BuglyToolkit.OnInit");
  const double frame = 1.0 / 30;
  EXPECT_NEAR(journal.TimeOf("AdjustToolKit.OnInit") - first, 0.1, frame);
  EXPECT_NEAR(journal.TimeOf("FBToolKit.OnInit") - first, 0.3, frame);
  EXPECT_GE(journal.TimeOf("VersionManager.ClearDownloadData") - first, 0.4);
  EXPECT_TRUE(TablaClient::isInitSDK());
  EXPECT_EQ(TablaClient::Instance()->FSM()->CurState()->Name(), "AppRun");
  EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::RunningKey), 1);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
  for (const auto& r : env.reports) ADD_FAILURE() << r.name << ": " << r.message;
}

// Start-up roads by stored stamp, language folder, debug build and local hot fix.
struct RoadCase {
  const char* name;
  bool same_stamp;
  bool language_folder;
  bool debug;
  bool hotfix;
  bool wipe;    // preferences and downloaded data wiped
  bool copy;    // language files copied again
  bool update;  // the update state visited
};

void PrintTo(const RoadCase& c, std::ostream* os) {
  *os << c.name;
}

class StartupRoadTest : public HostFixture, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(StartupRoadTest, TheRoadFollowsStampFolderAndBuild) {
  const RoadCase& c = GetParam();
  PersistentDataMgr::SetInt(TablaConst::DeviceTimeStampKey, c.same_stamp ? kStamp : 42);
  PersistentDataMgr::SetString("kept", "yes");
  const std::filesystem::path languages = Util::LanguageDirectory();
  if (c.language_folder) testing::WriteFile(languages / "marker.txt", "");
  AppConst::DebugMode = c.debug;
  hotfix->on = c.hotfix;

  StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  Frames(1);  // the language files copied without waiting

  EXPECT_EQ(journal.Has("VersionManager.ClearDownloadData"), c.wipe);
  EXPECT_EQ(PersistentDataMgr::HasKey("kept"), !c.wipe);
  EXPECT_EQ(engine::files::Exists(languages / "CSLocalizable_PH.txt"), c.copy);
  EXPECT_EQ(journal.Has("FSMState change AppStartup --> AppUpdate"), c.update);
  EXPECT_EQ(journal.Has(c.update ? "FSMState change AppUpdate --> AppRun"
                                 : "FSMState change AppStartup --> AppRun"),
            true);
  EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::DeviceTimeStampKey), kStamp);
  if (c.wipe) {
    EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::SvnVersionKey), 7);
  }
  // Only the debug road shows the start-up caption (progress -1) when it copies.
  const bool caption = std::any_of(journal.events.begin(), journal.events.end(), [](const std::string& e) {
    return e.rfind("progress ", 0) == 0 && e.size() > 3 && e.compare(e.size() - 3, 3, " -1") == 0;
  });
  EXPECT_EQ(caption, c.debug && !c.hotfix && c.copy);
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

INSTANTIATE_TEST_SUITE_P(
    Table, StartupRoadTest,
    ::testing::Values(
        // name                                same   folder debug  hotfix wipe   copy   update
        RoadCase{"ReleaseNewBuild", false, false, false, false, true, true, true},
        RoadCase{"ReleaseSameBuild", true, true, false, false, false, false, true},
        RoadCase{"ReleaseSameBuildFolderGone", true, false, false, false, true, true, true},
        RoadCase{"ReleaseNewBuildFolderThere", false, true, false, false, true, true, true},
        RoadCase{"DebugNewBuildCopiesWithoutWipe", false, false, true, false, false, true, false},
        RoadCase{"DebugSameBuild", true, true, true, false, false, false, false},
        RoadCase{"DebugWithLocalHotfixTakesTheReleaseRoad", false, false, true, true, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenVersionCase {
  const char* content;  // nullptr: no file at all
  const char* error;    // the error line after the file's path
};

void PrintTo(const BrokenVersionCase& c, std::ostream* os) {
  *os << (c.content ? c.content : "(no file)");
}

class BrokenVersionFileTest : public HostFixture, public ::testing::WithParamInterface<BrokenVersionCase> {};

TEST_P(BrokenVersionFileTest, ForcesAWipeWithACrashReportButNoDialog) {
  const BrokenVersionCase& c = GetParam();
  if (c.content) {
    WriteStreaming("AppVersion.txt", c.content);
  } else {
    std::filesystem::remove(env.app() / "StreamingAssets/AppVersion.txt");
  }
  PersistentDataMgr::SetInt(TablaConst::DeviceTimeStampKey, kStamp);
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  EXPECT_TRUE(journal.Has("VersionManager.ClearDownloadData"));
  ASSERT_EQ(env.reports.size(), 1u);
  EXPECT_EQ(env.reports[0].name, "InitFaild");
  EXPECT_EQ(env.reports[0].message.rfind("StartUp:", 0), 0u) << env.reports[0].message;
  const std::string file = (env.app() / "StreamingAssets/AppVersion.txt").string();
  EXPECT_EQ(Errors(), std::vector<std::string>{file + ": " + c.error});
  const std::int32_t stamp = PersistentDataMgr::GetInt(TablaConst::DeviceTimeStampKey);
  EXPECT_GE(stamp, 0);
  EXPECT_NE(stamp, kStamp);
  EXPECT_TRUE(tips->dialogs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Contents, BrokenVersionFileTest,
    ::testing::Values(
        BrokenVersionCase{nullptr, "the file cannot be read"},
        BrokenVersionCase{"", "\"\" is not a JSON object"},
        BrokenVersionCase{"not json", "\"not json\" is not a JSON object"},
        BrokenVersionCase{"[1, 2]", "\"[1, 2]\" is not a JSON object"},
        BrokenVersionCase{R"({"timestamp": "twelve"})", "the timestamp \"twelve\" is not a 32-bit integer"},
        BrokenVersionCase{R"({"timestamp": 99999999999})",
                          "the timestamp \"99999999999\" is not a 32-bit integer"},
        BrokenVersionCase{R"({"timestamp": "12 "})", "the timestamp \"12 \" is not a 32-bit integer"}));

TEST_F(StartupTimelineTest, ASecondRootWaitsAFrameAndStartsTheWrappersAgain) {
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  engine::Destroy(TablaClient::Instance()->gameObject());
  Frames(1);
  EXPECT_EQ(TablaClient::Instance(), nullptr);
  journal = {};
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("FBToolKit.OnInit"));
  // The SDK start-up is process-wide: the new machine runs at once, beside the wrappers' restart.
  EXPECT_TRUE(journal.Has("script OnStart"));
  EXPECT_NEAR(
      journal.TimeOf("BuglyToolkit.OnInit") - journal.TimeOf("UpdateManager.RequestVersionInfo(False)"),
      1.0 / 30, 1e-6);
  EXPECT_EQ(journal.Count("BuglyToolkit.OnInit"), 1u);
}

}  // namespace
}  // namespace tabla

namespace tabla {
namespace {

class AndroidRoadTest : public testing::HostFixture {};

TEST_F(AndroidRoadTest, StreamingAssetsComeThroughWebRequestsAndAMissingFileOnlyLogs) {
  engine::Application::Configure({env.app(), env.data(), env.cache()}, engine::Platform::Android);
  WriteStreaming("CSLanguage/SupportLanguage.txt", R"({"common": "en,ph,id"})");
  StartRoot();
  ASSERT_TRUE(RunUntilEvent("script OnStart"));
  const std::filesystem::path languages = Util::LanguageDirectory();
  ASSERT_TRUE(RunUntil([&] { return engine::files::Exists(languages / "CSLocalizable_PH.txt"); }));
  EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::DeviceTimeStampKey), kStamp);
  EXPECT_EQ(testing::ReadFile(languages / "CSLocalizable_EN.txt"),
            testing::ReadFile(env.app() / "StreamingAssets/CSLanguage/CSLocalizable_EN.txt"));
  ASSERT_TRUE(RunUntil([&] {
    for (const auto& m : env.Messages(engine::LogType::Info))
      if (m.rfind("ReleaseResources  file is wrong ::", 0) == 0) return true;
    return false;
  }));
  EXPECT_FALSE(engine::files::Exists(languages / "CSLocalizable_ID.txt"));
  EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace tabla
