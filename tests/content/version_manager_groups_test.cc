// VersionManager's groups over a real package and a Python fault server: the queue, statuses,
// retries, the script events and the status set-up after new content.
#include <gtest/gtest.h>

#include "content/bind_content.h"
#include "content/content_setup.h"
#include "content/version_manager.h"
#include "core/links/platform_links.h"
#include "core/lua/lua_bindings.h"
#include "engine/base/files.h"
#include "engine/scene/world.h"
#include "package_fixture.h"
#include "support/child_process.h"
#include "support/lua_test_util.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using testing::ChildProcess;
using testing::RunCommand;
using testing::ShellQuote;
using testing::WriteFile;

class RecordingEvents final : public NativeUtilsLink {
 public:
  void CallBackToLua(const NativeEventArgs& args) override {
    std::string text;
    for (const auto& [key, value] : args)
      text += (text.empty() ? "" : ",") + key + "=" + std::get<std::string>(value);
    events.push_back(text);
  }
  std::vector<std::string> events;
};

class VersionManagerGroupsTest : public testing::PackageFixture {
 protected:
  void SetUp() override {
    PackageFixture::SetUp();
    RegisterContentTypes();
    VersionManager::ResetStatics();
    NativeUtilsLink::Install(events_);
    Publish();
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "python3", std::string(TABLA_SOURCE_DIR) + "/tests/content/peers/fault_server.py", tree().string()});
    port_ = server_->Number("port");
    ASSERT_GT(port_, 0);
  }
  void TearDown() override {
    NativeUtilsLink::Install(nullptr);
    VersionManager::ResetStatics();
    PackageFixture::TearDown();
  }
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }
  void SetFaults(const nlohmann::json& faults) {
    RunCommand("curl -s -o /dev/null -X POST --data-binary " + ShellQuote(faults.dump()) + " " +
               ShellQuote(Url("_faults")));
  }
  // A started, updated package and an initialised VersionManager.
  void Start() {
    env.WriteChannel("demo", "");
    auto& package = MakePackage();
    package.SetDownloadURL(Url());
    UpdateToServer(package);
    done_ = false;
    VersionManager::Instance()->StartCoroutine(Run(VersionManager::CheckUpdateGroupConfig(nullptr), &done_));
    StepUntil([&] { return done_; });
    done_ = false;
    VersionManager::Instance()->StartCoroutine(Run(VersionManager::Init(), &done_));
    StepUntil([&] { return done_; });
  }
  static engine::Routine Run(engine::Routine inner, bool* done) {
    co_await std::move(inner);
    *done = true;
  }
  void StepUntil(const std::function<bool()>& condition) { testing::StepUntil(world_, condition); }
  std::string LastWarning() const {
    auto warnings = env.Messages(engine::LogType::Warning);
    return warnings.empty() ? "" : warnings.back();
  }

  engine::World world_{engine::WorldOptions{.virtual_clock = true}};
  std::shared_ptr<RecordingEvents> events_ = std::make_shared<RecordingEvents>();
  std::unique_ptr<ChildProcess> server_;
  int port_ = 0;
  bool done_ = false;
};

TEST_F(VersionManagerGroupsTest, InitReadsTheGroupsAndReportsTheStatusSetUp) {
  Start();
  EXPECT_TRUE(VersionManager::HasGroup("core"));
  EXPECT_TRUE(VersionManager::IsAutoDownloadGroup("art"));
  EXPECT_FALSE(VersionManager::IsAutoDownloadGroup("nope"));
  EXPECT_EQ(env.Messages(engine::LogType::Error),
            std::vector<std::string>{"read GroupInfoConfig.asset error. not found group = nope"});
  EXPECT_TRUE(VersionManager::IsPackageInnerGroup("core"));
  EXPECT_EQ(events_->events, std::vector<std::string>{"Method=DownloadInitFinish"});
  EXPECT_EQ(VersionManager::GetDownloadProgress("core"), -1) << "nothing downloaded yet";
  EXPECT_EQ(VersionManager::GetDownloadProgress("unknown"), -1);
  EXPECT_EQ(VersionManager::Instance()->downloadStatusFile, bundles().string() + "/DownloadStatus.txt");
}

TEST_F(VersionManagerGroupsTest, OneGroupAtATimeThenTwoOneFrameApart) {
  Start();
  SetFaults({{"/bundles/" + BundleFile("art"), {{"rate", 200000}}}});
  VersionManager::Download("art");
  VersionManager::Download("core");
  VersionManager::Download("art");  // already waiting: nothing changes
  EXPECT_EQ(VersionManager::PreparedGroup, (std::vector<std::string>{"art", "core"}));
  world_.Step();
  EXPECT_EQ(VersionManager::ProgressingGroup, std::vector<std::string>{"art"});
  StepUntil([] { return VersionManager::GetDownloadProgress("art") >= 100; });
  EXPECT_FLOAT_EQ(VersionManager::GetDownloadProgress("core"), 0) << "core waited for art";
  StepUntil([] { return VersionManager::GetDownloadProgress("core") >= 100; });
  EXPECT_EQ(events_->events,
            (std::vector<std::string>{"Method=DownloadInitFinish", "Method=DonwloadFinish,group=art",
                                      "Method=DonwloadFinish,group=core"}));

  // "both" needs nothing more: complete at once, without an event.
  VersionManager::maxDownloadGroup = 2;
  VersionManager::Download("both");
  StepUntil([] { return VersionManager::GetDownloadProgress("both") >= 100; });
  EXPECT_EQ(events_->events.size(), 3u);
  EXPECT_TRUE(VersionManager::IsDownloaded("both"));
}

TEST_F(VersionManagerGroupsTest, AFailingGroupIsRetriedThenMarkedFailed) {
  Start();
  VersionManager::Instance()->maxRetryTimes = 2;
  SetFaults({{"/bundles/" + BundleFile("art"), {{"fail_first", 100}}}});
  VersionManager::StopDownload("art");  // no task: nothing happens
  VersionManager::Download("art");
  StepUntil([] {
    return VersionManager::GetDownloadProgress("art") == -1 && VersionManager::ProgressingGroup.empty();
  });
  EXPECT_EQ(VersionManager::groupRetryTimes["art"], 2);
  EXPECT_EQ(LastWarning(), "Group Download Error. group=art");
  EXPECT_FALSE(VersionManager::IsDownloading("art"));
  EXPECT_EQ(events_->events.size(), 1u) << "no event for a failure";
  std::string log;
  RunCommand("curl -s " + ShellQuote(Url("_log")), &log);
  EXPECT_EQ(nlohmann::json::parse(log).size(), 3u) << "the first attempt and two restarts: " << log;
}

TEST_F(VersionManagerGroupsTest, ARunningGroupIsNotQueuedAgain) {
  Start();
  SetFaults({{"/bundles/" + BundleFile("art"), {{"rate", 100000}}}});
  VersionManager::Download("art");
  StepUntil([] { return VersionManager::Instance()->downloadTasks.contains("art"); });
  VersionManager::StopDownload("art");
  VersionManager::Download("art");
  EXPECT_TRUE(VersionManager::PreparedGroup.empty());
  StepUntil([] { return VersionManager::GetDownloadProgress("art") >= 100; });
  EXPECT_EQ(std::count(events_->events.begin(), events_->events.end(), "Method=DonwloadFinish,group=art"), 1);
}

TEST_F(VersionManagerGroupsTest, NewContentTakesCompletenessAwayAndRealProgressNeverDividesByZero) {
  Start();
  VersionManager::Download("core");
  StepUntil([] { return VersionManager::GetDownloadProgress("core") >= 100; });
  std::vector<float> answers;
  VersionManager::GetRealDownloadProgress(
      "core", VersionManager::DownloadHandler::BindCallable([&](float f) { answers.push_back(f); }));
  StepUntil([&] { return answers.size() == 1; });
  EXPECT_FLOAT_EQ(answers[0], 1.0f);

  WriteFile(env.dir / "in/Assets/Scripts_lua/Main.lua", "function Main() return 'r2' end");
  Publish();
  UpdateToServer(content::AssetPackage::Get());
  VersionManager::InitDownloadStatus();
  EXPECT_EQ(VersionManager::GetDownloadProgress("core"), -1)
      << "an outdated bundle: not known to be complete";
  VersionManager::GetDownloadSize(
      "core", VersionManager::DownloadHandler::BindCallable([&](float f) { answers.push_back(f); }));
  VersionManager::GetRealDownloadProgress(
      "core", VersionManager::DownloadHandler::BindCallable([&](float f) { answers.push_back(f); }));
  StepUntil([&] { return answers.size() == 3; });
  EXPECT_GT(answers[1], 0);
  EXPECT_GT(answers[2], 0);
  EXPECT_LT(answers[2], 1);
}

TEST_F(VersionManagerGroupsTest, ClearingRefreshesEveryGroupThatSharesABundle) {
  Start();
  VersionManager::maxDownloadGroup = 3;
  for (const char* group : {"core", "art", "both"}) VersionManager::Download(group);
  StepUntil([] {
    return VersionManager::IsDownloaded("core") && VersionManager::IsDownloaded("art") &&
           VersionManager::IsDownloaded("both");
  });
  const size_t events = events_->events.size();
  VersionManager::ClearResByGroupNames({"art"});
  StepUntil([&] { return events_->events.size() > events; });
  EXPECT_EQ(events_->events.back(), "Method=DownloadInitFinish");
  EXPECT_EQ(VersionManager::GetDownloadProgress("art"), -1);
  EXPECT_EQ(VersionManager::GetDownloadProgress("both"), -1) << "it shares the art bundle";
  EXPECT_EQ(VersionManager::GetDownloadProgress("core"), 100);

  // While the game runs, clearing all data cancels, deletes and falls back to the build's content
  // (none here): no group is known to be complete any more.
  VersionManager::ClearDownloadData();
  EXPECT_FALSE(engine::files::Exists(bundles() / "manifest.json"));
  for (const char* group : {"core", "art", "both"})
    EXPECT_EQ(VersionManager::GetDownloadProgress(group), -1) << group;
  EXPECT_FALSE(VersionManager::Contains("Assets/Scripts_lua/Main.lua"));
}

TEST_F(VersionManagerGroupsTest, TheScriptsFileIsReplacedWhole) {
  Start();
  EXPECT_EQ(VersionManager::GetDownloadData(), "");
  VersionManager::SaveDownloadData("{\"a\":1}");
  VersionManager::SaveDownloadData("{\"b\":2}");
  EXPECT_EQ(VersionManager::GetDownloadData(), "{\"b\":2}");
  EXPECT_EQ(engine::files::ListFiles(bundles()).size(), 2u)
      << "manifest.json and DownloadStatus.txt, no temporary";
}

TEST_F(VersionManagerGroupsTest, AScriptQueuesAGroupAndHearsTheAnswers) {
  Start();
  engine::lua::State state;
  BindCoreModules(state);
  BindContent(state);
  state.DoString(R"(
    sizes = {}
    VersionManager.maxDownloadGroup = 2
    VersionManager.GetDownloadSize("art", function(size) sizes[#sizes + 1] = size end)
    VersionManager.Download("art")
    VersionManager.InitDownloadStatusAndCallBack()
    waiter = VersionManager.GetPreloadResDownloadSize()
    known = VersionManager.HasGroup("art") and not VersionManager.HasGroup("nope")
    path = VersionManager.GroupConfigPath
  )");
  StepUntil([] { return VersionManager::GetDownloadProgress("art") >= 100; });
  using testing::LuaEval;
  EXPECT_TRUE(LuaEval<bool>(state, "known"));
  EXPECT_TRUE(LuaEval<bool>(state, "waiter.isDone"));
  EXPECT_EQ(LuaEval<std::string>(state, "path"), "Assets/Arts/Config/Runtime/GroupInfoConfig.asset");
  EXPECT_GT(LuaEval<double>(state, "sizes[1]"), 0);
  EXPECT_GT(LuaEval<double>(state, "VersionManager.preloadResDownloadSize.totalSize"), 0);
  EXPECT_EQ(LuaEval<double>(state, "VersionManager.GetDownloadProgress('art')"), 100);
  EXPECT_EQ(events_->events,
            (std::vector<std::string>{"Method=DownloadInitFinish", "Method=DownloadInitFinish",
                                      "Method=DonwloadFinish,group=art"}));
}

}  // namespace
}  // namespace tabla
