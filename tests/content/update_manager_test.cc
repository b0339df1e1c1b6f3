// The update phase end to end over a published tree on a Python fault server: the decision, the
// preload download and the recorded revision, the offline road with its retry, the version
// request's failures and the application package road.
#include "content/update/update_manager.h"

#include <gtest/gtest.h>

#include "content/content_setup.h"
#include "content/package/digest.h"
#include "content/version_manager.h"
#include "core/app/tabla_client.h"
#include "core/base/coroutine_manager.h"
#include "core/config/app_data.h"
#include "core/config/core_data_types.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/links/platform_links.h"
#include "core/links/ui_links.h"
#include "engine/base/files.h"
#include "engine/scene/world.h"
#include "engine/device/reachability.h"
#include "package_fixture.h"
#include "support/child_process.h"

namespace tabla {
namespace {

using testing::ChildProcess;
using testing::ReadFile;
using testing::RunCommand;
using testing::WriteFile;
using Lines = std::vector<std::string>;

struct Dialog {
  std::string id, content;
  std::function<void()> confirm, cancel;
};

class RecordingTips final : public TipsManagerLink {
 public:
  void Push(const std::string& id, const std::string& content, std::function<void()> confirm,
            std::function<void()> cancel, const std::string&, const std::string&) override {
    shown.push_back({id, content, std::move(confirm), std::move(cancel)});
  }
  std::vector<Dialog> shown;
};

class Installs final : public TovenkitLink {
 public:
  void InstallApk(const std::string& path) override { paths.push_back(path); }
  std::vector<std::string> paths;
};

class UpdateManagerTest : public testing::PackageFixture {
 protected:
  void SetUp() override {
    PackageFixture::SetUp();
    RegisterCoreDataTypes();
    RegisterContentTypes();
    VersionManager::ResetStatics();
    UpdateManager::Destroy();
    UpdateManager::platformOverride.reset();
    engine::Reachability::Set(std::nullopt);
    TipsManagerLink::Install(tips_);
    TovenkitLink::Install(installs_);
    env.WriteResource("Data/ChannelData.asset",
                      R"({"$type": "ChannelData", "ChannelID": "demo", "Version": "1.0.0", "Branch": "",
                          "Svn": 0, "ModuleCtl": 0, "AppName": "Demo"})");
    server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "python3", std::string(TABLA_SOURCE_DIR) + "/tests/content/peers/fault_server.py", tree().string()});
    port_ = server_->Number("port");
    ASSERT_GT(port_, 0);
    base_url_ = Url();
    WriteFile(env.dir / "in/publish.json",
              R"({"bundles": [{"name": "lua", "patterns": ["Assets/Scripts_lua/**"]},
        {"name": "config", "patterns": ["Assets/Arts/**"]}, {"name": "art", "patterns": ["Assets/Art/**"]}],
        "groups": {"core": ["lua", "config"], "art": ["art"], "both": ["lua", "art"]}, "version": "1.0.0"})");
    Publish();
    engine::Settings::Global().Set("core.hotUpdateURLProtocol", "http");
    engine::Settings::Global().Set("core.hotUpdateURLHost", "127.0.0.1:" + std::to_string(port_));
    engine::Settings::Global().Set("content.allowLoopbackHttp", true);
    MakePackage();
  }
  void TearDown() override {
    TipsManagerLink::Install(nullptr);
    TovenkitLink::Install(nullptr);
    engine::Reachability::Set(std::nullopt);
    UpdateManager::platformOverride.reset();
    UpdateManager::Destroy();
    VersionManager::ResetStatics();
    AppData::SetHotUpdateData(nullptr);
    PackageFixture::TearDown();
  }
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }

  // Runs the version manager's start and the update phase until it finishes or `stop` holds.
  void RunPhase(const std::function<bool()>& stop = nullptr) {
    bool started = false;
    VersionManager::Instance()->StartCoroutine(Mark(VersionManager::Init(), &started));
    StepUntil([&] { return started; });
    CoroutineManager::AddCoroutine(UpdateManager::Instance()->HotUpdateHandle([this] { ++finished_; }));
    StepUntil([&] { return finished_ > 0 || (stop && stop()); });
  }
  static engine::Routine Mark(engine::Routine inner, bool* done) {
    co_await std::move(inner);
    *done = true;
  }
  void StepUntil(const std::function<bool()>& condition) { testing::StepUntil(world_, condition); }
  Lines Logged(const std::string& prefix) const {
    Lines out;
    for (const auto& e : env.logs)
      if (e.message.rfind(prefix, 0) == 0) out.push_back(e.message);
    return out;
  }
  Lines DialogIds() const {
    Lines ids;
    for (const auto& d : tips_->shown) ids.push_back(d.id);
    return ids;
  }

  engine::World world_{engine::WorldOptions{.virtual_clock = true}};
  std::shared_ptr<RecordingTips> tips_ = std::make_shared<RecordingTips>();
  std::shared_ptr<Installs> installs_ = std::make_shared<Installs>();
  std::unique_ptr<ChildProcess> server_;
  int port_ = 0;
  int finished_ = 0;
};

TEST_F(UpdateManagerTest, AFreshStartFetchesThePreloadContentAndRecordsTheRevisionOnce) {
  RunPhase();
  EXPECT_EQ(finished_, 1);
  EXPECT_TRUE(tips_->shown.empty());
  EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, 0), 1);
  EXPECT_EQ(AppData::ChannelData()->Svn, 1);
  EXPECT_EQ(Logged("更新资源: ").size(), 1u) << "lua; the configuration's bundle came with the content check";
  ASSERT_EQ(Logged("更新大小 Res+Lua:").size(), 1u);
  EXPECT_NE(Logged("更新大小 Res+Lua:")[0], "更新大小 Res+Lua:0");
  EXPECT_TRUE(VersionManager::IsDownloaded("core"));
  EXPECT_FALSE(VersionManager::IsDownloaded("art")) << "not preload content";

  // The next start has the revision: no content check at all.
  finished_ = 0;
  VersionManager::ResetStatics();
  AppData::SetHotUpdateData(nullptr);
  RunPhase();
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(Logged("更新资源: ").size(), 1u) << "nothing more fetched";

  // The content went (the bundles folder deleted) while the recorded revision stayed: the update
  // brings it back instead of starting without scripts.
  std::filesystem::remove_all(bundles());
  MakePackage();
  finished_ = 0;
  VersionManager::ResetStatics();
  AppData::SetHotUpdateData(nullptr);
  RunPhase();
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(Logged("更新资源: ").size(), 2u) << "the scripts fetched again";
  EXPECT_TRUE(VersionManager::IsDownloaded("core"));
}

TEST_F(UpdateManagerTest, WithoutNetworkTheTransferWaitsForItsRetryAndRecordsOnlyAfterIt) {
  engine::Reachability::Set(engine::NetworkReachability::NotReachable);
  RunPhase([&] { return !tips_->shown.empty(); });
  ASSERT_EQ(DialogIds(), Lines{"DownLoadRes"});
  for (int i = 0; i < 20; ++i) world_.Step();
  EXPECT_EQ(finished_, 0) << "the phase waits";
  EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, 0), 0) << "nothing recorded";
  engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  tips_->shown[0].confirm();
  StepUntil([&] { return finished_ > 0; });
  for (int i = 0; i < 20; ++i) world_.Step();
  EXPECT_EQ(finished_, 1) << "exactly once";
  EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, 0), 1);
  EXPECT_TRUE(VersionManager::IsDownloaded("core"));
}

TEST_F(UpdateManagerTest, TwoFailedRequestsShowOneNetErrorAndRetryAsksAgain) {
  engine::Settings::Global().Set("core.hotUpdateURLHost", "127.0.0.1:1");
  RunPhase([&] { return !tips_->shown.empty(); });
  for (int i = 0; i < 30; ++i) world_.Step();
  ASSERT_EQ(DialogIds(), Lines{"netError"});
  engine::Settings::Global().Set("core.hotUpdateURLHost", "127.0.0.1:" + std::to_string(port_));
  tips_->shown[0].confirm();
  StepUntil([&] { return finished_ > 0; });
  EXPECT_EQ(DialogIds(), Lines{"netError"});
}

TEST_F(UpdateManagerTest, TheDownloadDecisionByNetworkAndSize) {
  struct Case {
    float megabytes;
    engine::NetworkReachability network;
    bool asks, shows_progress;
  };
  using N = engine::NetworkReachability;
  const Case cases[] = {
      {5.0f, N::ReachableViaCarrierDataNetwork, true, false},
      {4.99f, N::ReachableViaCarrierDataNetwork, false, true},
      {50.0f, N::ReachableViaLocalAreaNetwork, false, true},
      {0.51f, N::ReachableViaLocalAreaNetwork, false, true},
      {0.5f, N::ReachableViaLocalAreaNetwork, false, false},
      {0.0f, N::ReachableViaCarrierDataNetwork, false, false},
  };
  int downloads = 0;
  auto listener = CorvanaDelegates::UpdateProgressDelegate::BindCallable(
      [&](const std::string&, float, bool isDownload, const std::string&, const std::string&) {
        downloads += isDownload;
      });
  TablaClient::updateProgress.Add(listener);
  auto data = std::make_shared<HotUpdateData>();
  data->SvnVersion = 9;
  AppData::SetHotUpdateData(data);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.megabytes) + " MB");
    tips_->shown.clear();
    finished_ = 0;
    downloads = 0;
    PersistentDataMgr::SetInt(TablaConst::SvnVersionKey, 0);
    engine::Reachability::Set(c.network);
    UpdateManager* update = UpdateManager::Instance();
    update->updateFinish = [this] { ++finished_; };
    update->mustUpdate = true;
    update->downloadTotalSize = c.megabytes;
    update->CheckDownload();
    for (int i = 0; i < 5; ++i) world_.Step();
    EXPECT_EQ(DialogIds(), c.asks ? Lines{"update"} : Lines{});
    EXPECT_EQ(finished_, c.asks ? 0 : 1);
    EXPECT_EQ(PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, 0), c.asks ? 0 : 9)
        << "recorded after the set";
    EXPECT_EQ(downloads > 0, c.shows_progress);
  }
  TablaClient::updateProgress.Remove(listener);
}

TEST_F(UpdateManagerTest, TheDecisionTable) {
  struct Case {
    const char* build;
    const char* min_version;
    const char* version;
    int svn, server_svn;
    AppVersionState state;
  };
  const Case cases[] = {
      {"1.2", "1.0", "1.2.0", 5, 5, AppVersionState::NotHotUpdate},
      {"1.2", "1.0", "1.2.0", 5, 6, AppVersionState::MustHotUpdateData},
      {"1.3", "1.0", "1.2", 5, 6, AppVersionState::NotHotUpdate},
      {"1.0", "1.1", "1.2", 5, 5, AppVersionState::MustUpdateAPP},
      {"1.1", "1.0", "1.2", 5, 5, AppVersionState::HaveNewerApp},
  };
  RunPhase();  // the content is installed: the table decides by the versions alone
  ASSERT_EQ(finished_, 1);
  auto channel = AppData::ChannelData();
  for (const auto& c : cases) {
    channel->Version = c.build;
    channel->Svn = c.svn;
    auto data = std::make_shared<HotUpdateData>();
    data->MinVersion = c.min_version;
    data->Version = c.version;
    data->SvnVersion = c.server_svn;
    AppData::SetHotUpdateData(data);
    EXPECT_EQ(UpdateManager::CheckGameVersion(), c.state) << c.build << " " << c.version;
  }
}

TEST_F(UpdateManagerTest, AVersionTextThatIsNoNumberDropsTheRecordAndAsksAgain) {
  WriteFile(tree() / "version/upgrade/client_update_config",
            R"({"Version": "1.x", "MinVersion": "1.0", "SvnVersion": 1, "VDic": ")" + Url() + R"("})");
  RunPhase([&] { return !tips_->shown.empty(); });
  EXPECT_EQ(DialogIds(), Lines{"netError"});
  EXPECT_EQ(AppData::HotUpdateData(), nullptr);
  ASSERT_FALSE(env.reports.empty());
  EXPECT_EQ(env.reports.back().name, "InitFaild");
  EXPECT_EQ(finished_, 0);
}

TEST_F(UpdateManagerTest, TheApplicationPackageIsCheckedSavedAndInstalled) {
  std::string apk(300000, 'k');
  WriteFile(tree() / "apk/game.apk", apk);
  UpdateManager::platformOverride = UpdateManager::AppPlatform::Android;
  for (bool good : {true, false}) {
    SCOPED_TRACE(good ? "matching digest" : "wrong digest");
    tips_->shown.clear();
    AppData::SetHotUpdateData(nullptr);
    WriteFile(tree() / "version/upgrade/client_update_config",
              R"({"Version": "2.0.0", "MinVersion": "2.0.0", "SvnVersion": 1, "VDic": ")" + Url() +
                  R"(", "DownLoadURL": ")" + Url("apk/game.apk") + R"(", "DownLoadSHA256": ")" +
                  (good ? content::Sha256Hex(apk) : std::string(64, '0')) + R"("})");
    RunPhase([&] { return !tips_->shown.empty(); });
    ASSERT_EQ(DialogIds(), Lines{"UpdateApp"});
    tips_->shown[0].confirm();
    if (good) {
      StepUntil([&] { return !installs_->paths.empty(); });
      EXPECT_EQ(installs_->paths, Lines{env.data().string() + "/apk/game.apk"});
      EXPECT_EQ(ReadFile(env.data() / "apk/game.apk"), apk);
      engine::files::RemoveFile(env.data() / "apk/game.apk");
    } else {
      StepUntil([&] { return tips_->shown.size() == 2; });
      EXPECT_EQ(tips_->shown[1].id, "loadError");
      EXPECT_FALSE(engine::files::Exists(env.data() / "apk/game.apk"));
      EXPECT_EQ(installs_->paths.size(), 1u);
    }
  }
}

TEST_F(UpdateManagerTest, ARetriedFileTakesBackOnlyWhatItHadBroughtAndAHiddenTotalReportsNothing) {
  const std::string small = testing::RandomBytes(100000, 4), big = testing::RandomBytes(300000, 5);
  WriteFile(tree() / "apk/small.apk", small);
  WriteFile(tree() / "apk/big.apk", big);
  RunCommand("curl -s -o /dev/null -X POST --data-binary '{\"/apk/big.apk\": {\"drop_after\": 120000}}' " +
             Url("_faults"));
  std::vector<std::pair<float, std::string>> reports;
  auto listener = CorvanaDelegates::UpdateProgressDelegate::BindCallable(
      [&](const std::string&, float progress, bool, const std::string&, const std::string& speed) {
        reports.emplace_back(progress, speed);
      });
  TablaClient::updateProgress.Add(listener);
  const float a = static_cast<float>(small.size() / 1048576.0),
              b = static_cast<float>(big.size() / 1048576.0);
  int done = 0;
  std::string arrived;
  auto finish = [&](engine::WebRequest& r, const LoadManager::Args&) {
    arrived = r.bytes();
    ++done;
  };
  auto* loads = LoadManager::Instance();
  CoroutineManager::AddCoroutine(
      loads->ReLoadRes(Url("apk/small.apk"), {}, finish, nullptr, a, a + b, false));
  StepUntil([&] { return done == 1; });
  CoroutineManager::AddCoroutine(loads->ReLoadRes(Url("apk/big.apk"), {}, finish, nullptr, b, a + b, false));
  StepUntil([&] { return !tips_->shown.empty(); });
  ASSERT_EQ(DialogIds(), Lines{"loadError"});
  EXPECT_GT(loads->curdownloadedTotalSize, a) << "the failed file had brought something";
  const size_t first_reports = reports.size();
  tips_->shown[0].confirm();
  StepUntil([&] { return done == 2; });
  EXPECT_EQ(arrived, big);
  ASSERT_GT(reports.size(), first_reports);
  const float others = a / (a + b);
  EXPECT_NEAR(reports[first_reports].first, others, 0.05f)
      << "the retry starts from what the other file brought";
  EXPECT_GE(reports[first_reports].first, others - 1e-4f);
  EXPECT_FLOAT_EQ(reports.back().first, 1.0f);
  EXPECT_EQ(reports.back().second, "") << "the completion report has no speed";

  reports.clear();
  CoroutineManager::AddCoroutine(loads->ReLoadRes(Url("apk/small.apk"), {}, finish, nullptr, a, -1, false));
  StepUntil([&] { return done == 3; });
  EXPECT_TRUE(reports.empty()) << "a total of -1 shows no progress";
  TablaClient::updateProgress.Remove(listener);
}

}  // namespace
}  // namespace tabla
