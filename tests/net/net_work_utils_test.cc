// The network diagnosis helpers: name resolution to one address text, the ping with its time limit
// (simulated, and one real ICMP echo to 127.0.0.1 where the machine allows ICMP sockets), and the
// permission checks through the simulated Java side.
#include "net/diagnosis/net_work_utils.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/base/coroutine_manager.h"
#include "engine/device/network.h"
#include "engine/java/fixture.h"
#include "engine/scene/time.h"
#include "support/sim_platform.h"

namespace tabla {
namespace {

class NetWorkUtilsTest : public ::testing::Test {
 protected:
  // Runs PingCheck to its callback; the frames it took.
  int Check(const std::string& host, int* time, std::string* error) {
    bool called = false;
    // PingCheck is a coroutine, so its result comes through the callback some frames later; the
    // loop below advances the simulated frames until it does.
    CoroutineManager::AddCoroutine(NetWorkUtils::PingCheck(host, [&](int t, const std::string& e) {
      called = true;
      *time = t;
      *error = e;
    }));
    int frames = 0;
    // The cap turns a check that never calls back into a failed expectation instead of an endless
    // loop.
    while (!called && frames < 2000) {
      sim.Frames(1);
      ++frames;
    }
    EXPECT_TRUE(called) << host;
    return frames;
  }
  testing::SimPlatform sim;
};

TEST_F(NetWorkUtilsTest, NamesResolveToOneAddressTextOrAnError) {
  struct Case {
    const char* host;
    std::vector<std::string> addresses;  // any of these
    const char* error_start;
  };
  // IPv6 addresses are expected with all eight groups at four digits, so "::1" is written out in
  // full. localhost may resolve to either family, hence two accepted answers. The .invalid domain
  // is reserved and has no hosts.
  const Case cases[] = {
      {"127.0.0.1", {"127.0.0.1"}, ""},
      {"::1", {"0000:0000:0000:0000:0000:0000:0000:0001"}, ""},
      {"fe80::a:bc", {"fe80:0000:0000:0000:0000:0000:000a:00bc"}, ""},
      {"localhost", {"127.0.0.1", "0000:0000:0000:0000:0000:0000:0000:0001"}, ""},
      {"", {""}, "11001>>"},
      {"no-such-host.invalid", {""}, "1100"},
  };
  for (const auto& c : cases) {
    // Starting from a leftover text shows that a successful lookup clears the error.
    std::string error = "stale";
    std::string address = NetWorkUtils::ResolveHostNameToIP(c.host, error);
    EXPECT_NE(std::find(c.addresses.begin(), c.addresses.end(), address), c.addresses.end()) << c.host << ": " << address;
    EXPECT_EQ(error.substr(0, std::string(c.error_start).size()), c.error_start) << c.host;
    // An empty prefix matches any text, so the comparison above proves nothing for a success; here
    // the whole error must be empty.
    if (!*c.error_start) {
      EXPECT_EQ(error, "") << c.host;
    }
  }
}

TEST_F(NetWorkUtilsTest, APingThatNeverAnswersGivesMinusOneAfterItsLastPoll) {
  std::vector<std::string> pinged;
  // An empty optional stands for a ping that gets no answer; only the loopback address is
  // answered, with 7 ms.
  engine::Ping::Simulate([&](const std::string& address) -> std::optional<int> {
    pinged.push_back(address);
    if (address == "127.0.0.1") return 7;
    return std::nullopt;
  });
  int time = 0;
  std::string error;
  Check("127.0.0.1", &time, &error);
  EXPECT_EQ(time, 7);
  EXPECT_EQ(error, "");

  const double start = engine::Time::realtimeSinceStartup();
  Check("::1", &time, &error);
  EXPECT_EQ(time, -1);
  // The wait is kPingPolls polls of 0.1 s each, with 0.2 s allowed for frame steps.
  EXPECT_NEAR(engine::Time::realtimeSinceStartup() - start, 0.1 * NetWorkUtils::kPingPolls, 0.2);

  Check("", &time, &error);  // the ping still runs, against no address
  EXPECT_EQ(time, -1);
  EXPECT_EQ(error.rfind("11001>>", 0), 0u) << error;
  // The ping receives the resolved address, not the host as given: "::1" arrives in its long form.
  EXPECT_EQ(pinged, (std::vector<std::string>{"127.0.0.1", "0000:0000:0000:0000:0000:0000:0000:0001", ""}));
}

TEST_F(NetWorkUtilsTest, ARealEchoOfLoopbackTakesAtLeastOneMillisecond) {
  engine::Ping ping("127.0.0.1");
  // Waits at most 200 x 10 ms = 2 s and gives up early once an error is logged.
  for (int i = 0; i < 200 && !ping.isDone() && sim.Messages(engine::LogType::Error).empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!ping.isDone()) GTEST_SKIP() << "no ICMP socket on this machine";
  // A loopback echo usually takes far less than a millisecond, so this shows that the time is not
  // cut down to 0.
  EXPECT_GE(ping.time(), 1);
}

TEST_F(NetWorkUtilsTest, ThePermissionIsAskedOfTheActivityAndAFailureIsNotGranted) {
  EXPECT_TRUE(NetWorkUtils::HasNetWorkPermission());
  // In Android 0 means granted; the two results are joined into one warning without a separator.
  EXPECT_EQ(sim.Messages(engine::LogType::Warning).back(), "ACCESS_WIFI_STATE:0ACCESS_NETWORK_STATE:0");
  std::vector<std::string> asked;
  for (const auto& e : sim.Journal("call"))
    if (e["method"] == "checkCallingOrSelfPermission") asked.push_back(e["args"][0]["value"]);
  EXPECT_EQ(asked, (std::vector<std::string>{"android.permission.INTERNET", "android.permission.ACCESS_WIFI_STATE",
                                             "android.permission.ACCESS_NETWORK_STATE"}));
  // Makes the same Java call throw, which has to come back as false and not as a C++ exception.
  engine::java::Fixture::Global().Load(
      {{"java",
        {{{"class", "com.nimbrel.tovenkit.MainActivity"}, {"method", "checkCallingOrSelfPermission"},
          {"throw", "java.lang.SecurityException: denied"}}}}});
  EXPECT_FALSE(NetWorkUtils::HasNetWorkPermission());
}

}  // namespace
}  // namespace tabla
