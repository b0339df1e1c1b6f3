// The network diagnosis dialog on the demo's template, with simulated pings: the progress text, the
// buttons each outcome shows, the result JSON and who hears of it, and a dialog closed mid-check.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/crash_report.h"
#include "core/config/tabla_const.h"
#include "core/links/platform_links.h"
#include "core/links/ui_links.h"
#include "engine/device/network.h"
#include "engine/java/fixture.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/ui_types.h"
#include "net/diagnosis/net_work_detection_view.h"
#include "net/diagnosis/net_work_utils.h"
#include "net/http/corvana_http_client.h"
#include "net/net_core_links.h"
#include "support/sim_platform.h"

namespace tabla {
namespace {

using engine::GameObject;

class Root final : public UIRootLink {
 public:
  GameObject* UIRoot() override { return GameObject::Find("UIRoot"); }
};

class Wrappers final : public SDKWrappersLink {
 public:
  void FacebookLogAppEvent(const std::string& name, float value, const std::string& params) override {
    events.push_back(name + "," + std::to_string(value) + "," + params);
  }
  std::vector<std::string> events;
};

class Settings final : public NativeUtilsLink {
 public:
  void OpenSysSetting() override { opened.push_back("system"); }
  void OpenAppDetailsSetting() override { opened.push_back("app"); }
  std::vector<std::string> opened;
};

class NetDetectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(sim.dir / "app");
    std::filesystem::copy(std::filesystem::path(TABLA_SOURCE_DIR) / "examples/demo/Resources",
                          sim.dir / "app/Resources", std::filesystem::copy_options::recursive);
    engine::ui::RegisterUiToolkitTypes();
    InstallNetLinks();
    UIRootLink::Install(std::make_shared<Root>());
    SDKWrappersLink::Install(wrappers);
    NativeUtilsLink::Install(settings);
    CrashReport::SetSink([this](const std::string& name, const std::string& message, const std::string& where) {
      reports.push_back(name + "|" + message + "|" + where);
    });
    sim.world->CreateGameObject("UIRoot");
    TablaConst::SetHotUpdateURLHost("127.0.0.1");
    engine::Settings::Global().Set(NetWorkDetectionView::kReferenceHostSetting, "::1");
    listener = engine::Delegate<void(const std::string&)>::BindCallable(
        [this](const std::string& res) { results.push_back(res); });
    net::CorvanaHttpClient::Instance()->ReceiveNetDetectionHandler.Add(listener);
  }
  void TearDown() override {
    net::CorvanaHttpClient::Instance()->ReceiveNetDetectionHandler.Remove(listener);
    CrashReport::SetSink(nullptr);
    UIRootLink::Install(nullptr);
    SDKWrappersLink::Install(nullptr);
    NativeUtilsLink::Install(nullptr);
  }
  // Pings answer by address: "127.0.0.1" is the server, "0000:...:0001" the reference host.
  void Answers(std::optional<int> server, std::optional<int> reference) {
    engine::Ping::Simulate([=](const std::string& address) { return address == "127.0.0.1" ? server : reference; });
  }
  GameObject* Dialog() { return GameObject::Find("UIRoot/UINetWorkDetection(Clone)"); }
  bool Shown(const char* button) { return Dialog()->transform()->Find(button)->gameObject()->activeSelf(); }
  std::string Text() {
    return Dialog()->transform()->Find("ContentLabel")->gameObject()->GetComponent<engine::ui::UILabel>()->text();
  }
  NetWorkDetectionView* View() { return Dialog()->GetComponent<NetWorkDetectionView>(); }
  void Frames(int n) { sim.Frames(n); }

  testing::SimPlatform sim;
  std::shared_ptr<Wrappers> wrappers = std::make_shared<Wrappers>();
  std::shared_ptr<Settings> settings = std::make_shared<Settings>();
  std::vector<std::string> reports, results;
  engine::Delegate<void(const std::string&)>::ListenerPtr listener;
};

TEST_F(NetDetectionTest, EachOutcomeShowsItsButtonsAndResult) {
  const std::string suc = "[00FF11]suc[-]", faild = "[F81A00]faild[-]";
  struct Case {
    const char* reachability;
    std::optional<int> server, reference;
    bool canSkip;
    std::string text;
    bool retry, setting, skip;
    const char* result;  // after the retry button (or settings rows: the close button)
    bool reported;
  };
  const Case cases[] = {
      {"none", 5, 5, true, "[5991DD]Network reachable..." + faild + "\n\n[F81A00]", false, true, false,
       R"({"network":"-1","btn":"close"})", false},
      {"wifi", 12, 5, true, "[5991DD]Network reachable..." + suc + "\nServer reachable..." + suc + "\n", true, false,
       false, R"({"network":"0","server":"12","btn":"retry"})", false},
      {"wifi", 0, 9, true,
       "[5991DD]Network reachable..." + suc + "\nServer reachable..." + faild + "\nGoogle reachable..." + suc + "\n",
       true, false, true, R"({"network":"0","server":"","google":"9","btn":"retry"})", true},
      {"carrier", std::nullopt, 9, false, "", true, false, false, R"({"network":"0","server":"","google":"9","btn":"retry"})",
       true},
      {"wifi", std::nullopt, std::nullopt, true, "", false, true, false,
       R"({"network":"0","server":"","google":"","btn":"close"})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    engine::java::Fixture::Global().Load({{"device", {{"reachability", c.reachability}}}});
    Answers(c.server, c.reference);
    reports.clear();
    wrappers->events.clear();
    results.clear();
    NetWorkUtils::OpenNetworkDetection(c.canSkip);
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_FALSE(Shown("Btns/Confirm"));
    EXPECT_TRUE(Shown("CloseBtn"));
    Frames(700);  // 700 frames of 1/60 s: past two timed-out pings of 5.2 s
    if (!c.text.empty()) {
      EXPECT_EQ(Text().substr(0, c.text.size()), c.text);
    }
    EXPECT_EQ(Shown("Btns/Confirm"), c.retry);
    EXPECT_EQ(Shown("Btns/Cancel"), c.setting);
    EXPECT_EQ(Shown("Btns/Skip"), c.skip);
    EXPECT_EQ(reports.size(), c.reported ? 1u : 0u);
    EXPECT_EQ(wrappers->events, c.reported ? std::vector<std::string>{"qx_con_server_error,0.000000,"}
                                           : std::vector<std::string>{});
    if (c.setting) {
      View()->OnBtnToSetting();
      EXPECT_EQ(settings->opened.back(), std::string(c.reachability) == "none" ? "system" : "app");
      View()->OnBtnClose();
    } else {
      View()->OnBtnRetry();
    }
    Frames(1);
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_EQ(results, std::vector<std::string>{c.result});
  }
  EXPECT_EQ(reports.size(), 0u);
}

TEST_F(NetDetectionTest, AServerThatNeverAnswersIsMinusOneAndAZeroIsNotReachable) {
  Answers(0, std::nullopt);
  NetWorkUtils::OpenNetworkDetection(true);
  Frames(400);
  View()->OnBtnRetry();
  EXPECT_EQ(results, std::vector<std::string>{R"({"network":"0","server":"","google":"","btn":"retry"})"});

  TablaConst::SetHotUpdateURLHost("127.0.0.1:8080");  // the port is no part of the ping
  results.clear();
  Answers(4, std::nullopt);
  NetWorkUtils::OpenNetworkDetection(true);
  Frames(30);
  View()->OnBtnRetry();
  EXPECT_EQ(results, std::vector<std::string>{R"({"network":"0","server":"4","btn":"retry"})"});

  TablaConst::SetHotUpdateURLHost("");  // does not resolve: the error text stands for the time
  results.clear();
  NetWorkUtils::OpenNetworkDetection(true);
  Frames(400);
  View()->OnBtnClose();
  auto result = nlohmann::json::parse(results.at(0));
  EXPECT_EQ(result["server"].get<std::string>().rfind("11001>>", 0), 0u);
}

TEST_F(NetDetectionTest, ClosingMidCheckDeliversWhatWasGatheredAndStopsTheCheck) {
  Answers(std::nullopt, 5);
  NetWorkUtils::OpenNetworkDetection(true);
  Frames(30);  // the network is checked, the server's ping runs
  View()->OnBtnClose();
  Frames(400);
  EXPECT_EQ(results, std::vector<std::string>{R"({"network":"0","btn":"close"})"});
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(wrappers->events.empty());
}

}  // namespace
}  // namespace tabla
