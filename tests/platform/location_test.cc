// The location routine on the virtual clock over the scripted location service, and the Apple
// sign-in bridge as the Android build has it.
#include <gtest/gtest.h>

#include <thread>

#include "engine/device/device.h"
#include "platform/platform_env.h"
#include "platform/services/apple.h"
#include "platform/services/kestro_gps_server.h"

namespace tabla {
namespace {

using engine::LocationService;
using testing::PlatformEnv;

// Drives the location routine and the sign-in bridge and compares what they raise with exact
// expected texts. No native module runs here, so each report ends up as a logged warning, and
// PlatformEnv::Raised() cuts its JSON back out of the log. That log keeps growing within a test,
// and the services are singletons, so cases clear logs, routines and state between runs. A fix
// carries its coordinates as bare numbers and a failure carries them as the quoted text "0".
constexpr const char* kFailure =
    R"({"stateCode":"1","Method":"OnGetLocation","longitude":"0","latitude":"0","precision":"","source":"","address":"","reason":"-1"})";
constexpr const char* kFix =
    R"({"stateCode":"0","Method":"OnGetLocation","longitude":120.9842,"latitude":14.5995,"precision":"","source":"","address":"","reason":""})";

class LocationTest : public ::testing::Test {
 protected:
  // Counts 30 frames to a second and truncates: 0.5 runs 15 frames, 19.5 runs 585.
  void Seconds(double s) { env.sim.Frames(static_cast<int>(s * 30)); }
  PlatformEnv env;
};

TEST_F(LocationTest, EachRoutineEndsWithOneReport) {
  struct Case {
    const char* script;
    double wait;  // seconds after the start
    std::vector<std::string> reports;
    const char* gps_info;
  };
  const Case cases[] = {
      {"fix 14.5995 120.9842", 0.5, {kFix}, ""},
      {"failed", 0.5, {kFailure}, ""},
      {"initializing 3", 2.5, {}, ""},
      {"initializing 3", 5, {kFix}, ""},
      // Still initialising after 20 one-second waits: the time-out is a failure, reported once.
      {"initializing 25", 19.5, {}, ""},
      {"initializing 25", 40, {kFailure}, KestroGPSServer::kTimeOutText},
  };
  for (const auto& c : cases) {
    testing::ResetSimulatedPlatform();
    env.sim.logs.clear();
    ASSERT_TRUE(LocationService::SetScript(c.script));
    KestroGPSServer::StartGPS();
    Seconds(c.wait);
    EXPECT_EQ(env.Raised(), c.reports) << c.script << " after " << c.wait << " s";
    EXPECT_EQ(KestroGPSServer::Instance()->gps_info, c.gps_info) << c.script;
    KestroGPSServer::StopGPS();
    // The "initializing 3" case checked at 2.5 s leaves its routine mid-wait; left running, it
    // could report during the next case.
    KestroGPSServer::Instance()->StopAllCoroutines();  // a routine still waiting
    KestroGPSServer::Instance()->gps_info.clear();
  }
  EXPECT_FALSE(LocationService::SetScript("fix 91 0"));
  EXPECT_FALSE(LocationService::SetScript("initializing"));
}

TEST_F(LocationTest, WithLocationOffTheFirstCallOnlyAsksForThePermission) {
  ASSERT_TRUE(LocationService::SetScript("off"));
  KestroGPSServer::StartGPS();
  Seconds(1);
  EXPECT_TRUE(env.Raised().empty());
  auto asked = env.sim.Journal("device");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back()["method"], "RequestUserPermission");
  EXPECT_EQ(asked.back()["args"][0]["value"], KestroGPSServer::kPermission);
  // Once the permission has been asked for, each further call reports a failure. The log was not
  // cleared, so exactly two entries also confirm that the first call reported nothing.
  KestroGPSServer::StartGPS();
  KestroGPSServer::StartGPS();
  Seconds(1);
  EXPECT_EQ(env.Raised(), (std::vector<std::string>{kFailure, kFailure}));
}

TEST_F(LocationTest, AppleSignInNeverCompletesOnAndroidAndASecondLoginThrows) {
  EXPECT_FALSE(AppleToolkit::IsSupportSignIn());
  AppleToolkit::Login();
  EXPECT_THROW(AppleToolkit::Login(), std::logic_error);
  // The login above is still open, which is why the second one threw; resetting keeps it from
  // carrying over into later tests.
  Apple::Reset();
}

TEST_F(LocationTest, ResultsFromAnotherThreadReachTheListenersOnTheMainThread) {
  Apple* apple = Apple::Instance();
  std::vector<std::pair<std::string, std::thread::id>> heard;
  apple->onLogin.Add(engine::Delegate<void(const CallbackArgs&)>::BindCallable(
      [&](const CallbackArgs& a) { heard.emplace_back(a.userInfo.userId, std::this_thread::get_id()); }));
  apple->onError.Add(engine::Delegate<void(const CallbackArgs&)>::BindCallable(
      [&](const CallbackArgs& a) { heard.emplace_back("error: " + a.error, std::this_thread::get_id()); }));
  apple->Login();
  std::thread([] {
    UserInfo info;
    info.userId = "apple-user";
    Apple::LoginCompleted(0, info);
  }).join();
  // The thread has been joined, so an empty list means the result is waiting, not that it is late.
  EXPECT_TRUE(heard.empty());  // queued until the component's next frame
  // Accepted although the first result is still undelivered: completion ends the login, not the
  // listener call.
  apple->Login();
  std::thread([] { Apple::LoginCompleted(1, UserInfo{}); }).join();
  env.sim.Frames(2);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].first, "apple-user");
  EXPECT_EQ(heard[1].first, "error: Sign in with Apple failed");
  EXPECT_EQ(heard[0].second, std::this_thread::get_id());
  // The listeners hold `heard` by reference, so they must not run after this test returns.
  Apple::Reset();
}

}  // namespace
}  // namespace tabla
