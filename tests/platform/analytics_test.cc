// The event analytics reporter against a Python HTTP peer: the bytes it posts, what it caches when
// uploads fail, and what a retry sends.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/config/core_data_types.h"
#include "engine/storage/preferences.h"
#include "platform/platform_env.h"
#include "platform/sdk/lumeno_analyse_system.h"
#include "platform/service_peer.h"

namespace tabla {
namespace {

using Lumeno::Rumtime::LumenoAnalyse::LumenoAnalyseSystem;
using testing::PlatformEnv;

// Runs the reporter on simulated frames with its state reset around each test. Uploads are
// routines that advance with the frames, so a test reports an event, then calls Requests or Settle
// to let the upload happen, and reads the cache before or after.
class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreDataTypes();
    LumenoAnalyseSystem::Reset();
    // The AppName written here is the key under which the reporter looks up its URL, so it must
    // match the one in UseUrl.
    testing::WriteFile(env.sim.dir / "app/Resources/Data/ChannelData.asset",
                       R"({"$type": "ChannelData", "ChannelID": "demo", "Version": "1.0.0", "AppName": "Tabla"})");
  }
  void TearDown() override { LumenoAnalyseSystem::Reset(); }
  void UseUrl(const std::string& url) { LumenoAnalyseSystem::SetAppEventReportUrlDic(R"({"Tabla":")" + url + R"("})"); }
  // The default tells a missing key from one that holds an empty string.
  std::string Cache() { return engine::PlayerPrefs::GetString("CachedEvents", "<none>"); }
  // Frames until `n` requests reached the peer; their records.
  std::vector<nlohmann::json> Requests(size_t n, int frames = 300) {
    std::vector<nlohmann::json> out;
    for (int i = 0; i < frames && out.size() < n; ++i) {
      env.sim.Frames(1);
      // Drains whatever has arrived, so the result may hold more than `n` records, which lets a
      // duplicate show up. After `frames` frames it returns what it has; callers check the size.
      for (nlohmann::json r = peer.Next(std::chrono::milliseconds(5)); !r.is_null(); r = peer.Next(std::chrono::milliseconds(5)))
        out.push_back(r);
    }
    return out;
  }
  // Frames until no routine of the reporter runs any more.
  void Settle() {
    for (int i = 0; i < 300 && engine::World::Current()->routines().running_count() > 0; ++i) env.sim.Frames(1);
    env.sim.Frames(2);
  }

  PlatformEnv env;
  testing::ServicePeer peer;
};

TEST_F(AnalyticsTest, AnEventIsPostedAsItsExactBytes) {
  UseUrl(peer.Url("/event"));
  // The uneven spaces and 1.50 would change if the event were parsed and written again, so a match
  // proves that the text is posted untouched.
  const std::string event = "{ \"event\":\"ra\xc3\xb1o\",  \"n\" : 1.50 }";
  LumenoAnalyseSystem::ReportEvent(event);
  EXPECT_EQ(Cache(), event + "|");  // kept until the server has it
  auto seen = Requests(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["method"], "POST");
  EXPECT_EQ(seen[0]["headers"]["content-type"], "application/json");
  // The peer reads the raw body as Latin-1: the bytes c3 b1 become two characters, which are c3 83
  // and c2 b1 in UTF-8.
  EXPECT_EQ(seen[0]["body"], std::string("{ \"event\":\"ra\xc3\x83\xc2\xb1o\",  \"n\" : 1.50 }"));  // latin-1 view
  EXPECT_EQ(seen[0]["json"]["event"], "ra\xc3\xb1o");
  Settle();
  EXPECT_EQ(Cache(), "<none>");
  auto infos = env.sim.Messages(engine::LogType::Info);
  EXPECT_NE(std::find(infos.begin(), infos.end(), "Event sent successfully"), infos.end());
}

TEST_F(AnalyticsTest, FailedUploadsStayCachedInOrder) {
  // Two HTTP errors and one refused connection: in each case the event must stay in the cache,
  // behind the earlier ones and closed by its own bar.
  const std::string urls[] = {peer.Url("/status/500"), peer.Url("/status/404"),
                              "http://127.0.0.1:" + std::to_string(testing::RefusingPort()) + "/event"};
  const char* events[] = {R"({"e":"A"})", R"({"e":"B"})", R"({"e":"C"})"};
  for (int i = 0; i < 3; ++i) {
    UseUrl(urls[i]);
    LumenoAnalyseSystem::ReportEvent(events[i]);
    Settle();
  }
  EXPECT_EQ(Cache(), R"({"e":"A"}|{"e":"B"}|{"e":"C"}|)");
  std::vector<std::string> errors = env.Errors();
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "Error: HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(errors[1], "Error: HTTP/1.1 404 Not Found");
  // Just the prefix is compared, since the rest is the transport's own wording.
  EXPECT_EQ(errors[2].rfind("Error: ", 0), 0u);
}

TEST_F(AnalyticsTest, ARetrySendsEveryCachedEventOnce) {
  struct Case {
    const char* cache;  // null: no key
    std::vector<std::string> sent;
  };
  // The double bar in the second case encloses an empty entry, which must not become a request.
  // The expected lists are in sorted order because the arrivals are sorted before the comparison.
  const Case cases[] = {
      {R"({"e":"A"}|{"e":"B"}|{"e":"C"}|)", {R"({"e":"A"})", R"({"e":"B"})", R"({"e":"C"})"}},
      {R"({"e":"A"}||{"e":"B"}|)", {R"({"e":"A"})", R"({"e":"B"})"}},
      {"", {}},
      {nullptr, {}},
  };
  UseUrl(peer.Url("/event"));
  for (const auto& c : cases) {
    if (c.cache) {
      engine::PlayerPrefs::SetString("CachedEvents", c.cache);
    } else {
      engine::PlayerPrefs::DeleteKey("CachedEvents");
    }
    LumenoAnalyseSystem::RetryReportCachedEvents();
    // Each event goes out on a request of its own, started in cache order; they may arrive in any.
    std::vector<std::string> sent;
    for (auto& r : Requests(c.sent.size(), c.sent.empty() ? 10 : 300)) sent.push_back(r["body"]);
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, c.sent) << (c.cache ? c.cache : "no key");
    Settle();
    // A retry removes the key itself, also when it held an empty string.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CachedEvents")) << (c.cache ? c.cache : "no key");
  }
}

TEST_F(AnalyticsTest, WithoutAUrlNothingIsAcceptedAndTheCacheIsKept) {
  LumenoAnalyseSystem::ReportEvent(R"({"e":"lost"})");
  // With no URL the event is refused with an error and not cached, whereas a cache that already
  // exists is left as it was. The retry logs an error too, hence the count of 2 below.
  EXPECT_EQ(env.Errors(), std::vector<std::string>{"Unable to find event reporting URL! Appname:Tabla"});
  EXPECT_EQ(Cache(), "<none>");
  engine::PlayerPrefs::SetString("CachedEvents", R"({"e":"A"}|)");
  LumenoAnalyseSystem::RetryReportCachedEvents();
  EXPECT_EQ(Cache(), R"({"e":"A"}|)");
  EXPECT_EQ(env.Errors().size(), 2u);

  // A dictionary without an entry for "Tabla" is reported as a failure and leaves the URL empty.
  LumenoAnalyseSystem::SetAppEventReportUrlDic(R"({"Other":"http://127.0.0.1:1/"})");
  EXPECT_EQ(env.Errors().back(),
            R"(SetAppEventReportUrlDic Failed,jsonData:{"Other":"http://127.0.0.1:1/"},AppName:Tabla)");
  EXPECT_EQ(LumenoAnalyseSystem::reportUrl(), "");
  UseUrl(peer.Url("/event"));
  EXPECT_EQ(LumenoAnalyseSystem::reportUrl(), peer.Url("/event"));
}

TEST_F(AnalyticsTest, ABarInsideAnEventSurvivesTheCache) {
  UseUrl(peer.Url("/status/500"));
  LumenoAnalyseSystem::ReportEvent(R"({"text":"a|b","n":"||"})");
  Settle();
  EXPECT_EQ(Cache(), R"({"text":"a\u007cb","n":"\u007c\u007c"}|)");
  UseUrl(peer.Url("/event"));
  // Takes the first upload's record away, so that the next call returns the retry's.
  Requests(1);  // the failed upload
  LumenoAnalyseSystem::RetryReportCachedEvents();
  auto seen = Requests(1);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0]["json"], nlohmann::json({{"text", "a|b"}, {"n", "||"}}));
}

TEST_F(AnalyticsTest, ARetryLeavesUploadsInFlightAlone) {
  UseUrl(peer.Url("/event"));
  LumenoAnalyseSystem::ReportEvent(R"({"e":"A"})");
  // Puts an older event in front of "A", which ReportEvent has just cached and begun to upload.
  engine::PlayerPrefs::SetString("CachedEvents", R"({"e":"old"}|)" + engine::PlayerPrefs::GetString("CachedEvents"));
  LumenoAnalyseSystem::RetryReportCachedEvents();  // "A" is on its way already
  std::vector<std::string> sent;
  // Asks for three although two are expected, so that the wait runs through its 60 frames and a
  // second copy of "A" would be seen.
  for (auto& r : Requests(3, 60)) sent.push_back(r["body"]);
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<std::string>{R"({"e":"A"})", R"({"e":"old"})"}));
  Settle();
  EXPECT_EQ(Cache(), "<none>");
}

}  // namespace
}  // namespace tabla
