// The app-platform wrappers over their SDK stand-in: push messages, dynamic links, short links,
// topics, analytics, the culture and the device report (checked by a Python HTTP peer).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/java/fixture.h"
#include "engine/sdk/app_platform.h"
#include "engine/storage/preferences.h"
#include "platform/platform_env.h"
#include "platform/sdk/firebase_message_util.h"
#include "platform/sdk/firebase_utils.h"
#include "platform/service_peer.h"

namespace tabla {
namespace {

using engine::sdk::AppPlatform;
using testing::PlatformEnv;

// Exercises the wrappers through their singletons. The SDK's answers come from the global fixture,
// calls to it are read back from the journal, and results reach the scripts as raised JSON events.
// Answers arrive in later frames, so tests step the simulation between a call and its check.
class AppPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  // The wrappers are process-wide, so they are reset on both sides of a test; otherwise a
  // successful start would leak into tests that expect the services to be off.
  static void Reset() {
    FirebaseUtils::Reset();
    FirebaseMessageUtil::Reset();
  }
  // Loads the SDK's answers before OnInit, which asks for the dependency status. The frames let
  // the continuation run that turns the services on. Subscribing to "promo" is set to fail.
  void Start(const char* status = "Available") {
    engine::java::Fixture::Global().Load({{"appPlatform", {{"dependencyStatus", status}, {"failTopic", "promo"}}}});
    FirebaseUtils::Instance()->OnInit();
    env.sim.Frames(2);
  }
  // Returns the events raised since the last Forget, because the environment keeps the full list
  // for the whole test.
  std::vector<std::string> Raised() {
    auto all = env.Raised();
    return std::vector<std::string>(all.begin() + seen_, all.end());
  }
  void Forget() { seen_ = env.Raised().size(); }
  // Selects the journalled SDK calls of one method in call order; an empty result means that the
  // call never got as far as the SDK.
  std::vector<nlohmann::ordered_json> Sdk(const std::string& method) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : env.sim.Journal("sdk"))
      if (e["class"] == "AppPlatform" && e["method"] == method) out.push_back(e);
    return out;
  }

  PlatformEnv env;
  size_t seen_ = 0;
};

TEST_F(AppPlatformTest, PushMessagesBecomeOneEventWhoseNameOutsideDataCannotChange) {
  Start();
  struct Case {
    const char* push;
    const char* event;
    const char* stored_link;  // "FirebasePushLink" afterwards
  };
  // Top-level, notification and data fields are flattened into one object, and a nested key is
  // joined by a space, as in "android channel_id". Data wins over the notification, so "Yo"
  // replaces "Hi" in the same place, but a "Method" in the data is ignored. Empty values and a
  // link that is no URI are left out. The cases share the preferences, so the link stored by the
  // second case is still there in the later ones: their order matters.
  const Case cases[] = {
      {R"({"notification":{"title":"Hi"},"data":{"room":"7"}})",
       R"({"Method":"FirebaseMessageReceive","title":"Hi","room":"7"})", ""},
      {R"({"from":"/topics/news","link":"tabla://room/7","data":{"room":"7"}})",
       R"({"Method":"FirebaseMessageReceive","from":"/topics/news","link":"tabla://room/7","room":"7"})",
       "tabla://room/7"},
      {R"({"notification":{"title":"Hi","body":"B","android":{"channel_id":"c1"}},"data":{"title":"Yo","z":"1"}})",
       R"({"Method":"FirebaseMessageReceive","title":"Yo","body":"B","android channel_id":"c1","z":"1"})",
       "tabla://room/7"},
      {R"({"data":{"Method":"IAP","stateCode":"0"}})", R"({"Method":"FirebaseMessageReceive","stateCode":"0"})",
       "tabla://room/7"},
      {R"({"link":"room 7","notification":{"body":""}})", R"({"Method":"FirebaseMessageReceive"})", "tabla://room/7"},
  };
  for (const auto& c : cases) {
    Forget();
    AppPlatform::DeliverMessage(engine::sdk::PushMessage::FromJson(c.push));
    EXPECT_EQ(Raised(), std::vector<std::string>{c.event}) << c.push;
    EXPECT_EQ(engine::PlayerPrefs::GetString("FirebasePushLink"), c.stored_link) << c.push;
  }
  // Values in the data must be strings; a number is rejected when the message is parsed.
  EXPECT_THROW(engine::sdk::PushMessage::FromJson(R"({"data":{"n":1}})"), std::invalid_argument);
}

TEST_F(AppPlatformTest, TheTokenAndReceivedLinksArriveOnceTheDependenciesAreAvailable) {
  // Start is not used because the check below has to fall between OnInit and the first frame.
  engine::java::Fixture::Global().Load({{"appPlatform", {{"token", "secret-token-1"}}}});
  FirebaseUtils::Instance()->OnInit();
  EXPECT_FALSE(FirebaseUtils::isSuccess);  // the continuation runs in the next frame
  env.sim.Frames(2);
  EXPECT_TRUE(FirebaseUtils::isSuccess);
  EXPECT_EQ(FirebaseMessageUtil::Instance()->fcmToken, "secret-token-1");
  AppPlatform::DeliverToken("secret-token-2");
  EXPECT_EQ(FirebaseMessageUtil::Instance()->fcmToken, "secret-token-2");
  // The token must not show up in any journal entry, whatever call it belongs to.
  for (auto& e : env.sim.Journal()) EXPECT_EQ(e.dump().find("secret-token"), std::string::npos) << e.dump();

  AppPlatform::DeliverDynamicLink("https://tabla.page.link/x?room=7&a=%20b");
  // Text that is no link raises no event and does not overwrite the stored link. The valid one is
  // passed on as it came, with %20 still encoded.
  AppPlatform::DeliverDynamicLink("not a link");
  EXPECT_EQ(Raised(), std::vector<std::string>{
                          R"({"Method":"OnReceivedDeepLink","url":"https://tabla.page.link/x?room=7&a=%20b"})"});
  EXPECT_EQ(engine::PlayerPrefs::GetString("ReceivedLink"), "https://tabla.page.link/x?room=7&a=%20b");
}

TEST_F(AppPlatformTest, UnavailableDependenciesLeaveEveryServiceOff) {
  Start("UnavilableMissing");
  EXPECT_EQ(env.Errors(), std::vector<std::string>{"Could not resolve all Firebase dependencies: UnavilableMissing"});
  // With the services off, a short link request is answered at once with code 3, events and topics
  // are not passed to the SDK, and the device report and the topic list each leave a warning.
  FirebaseUtils::Instance()->CreateAndDisplayShortLinkAsync("{}");
  FirebaseUtils::LogEvent("e", "");
  FirebaseUtils::FirebaseSubrise("news");
  FirebaseMessageUtil::Instance()->EquipmentPost("http://127.0.0.1:1/", R"({"a":"1"})");
  FirebaseMessageUtil::Instance()->SubscribeTopic(R"({"a":"news"})");
  EXPECT_EQ(Raised(), std::vector<std::string>{R"({"Method":"OnCreateDeepLink","error":3})"});
  EXPECT_TRUE(Sdk("LogEvent").empty());
  EXPECT_TRUE(Sdk("Subscribe").empty());
  auto warnings = env.Warnings();
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "The device failed to report and the SDK was not successfully initialized"),
            warnings.end());
  EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                      "Subscription to the topic failed! The SDK was not initialized successfully"),
            warnings.end());
}

TEST_F(AppPlatformTest, DynamicLinkComponentsReadTheirKeys) {
  const std::string base = R"("url":"https://tabla.example/room/7","DomainUriPrefix":"https://tabla.page.link","Title":"T","Description":"D")";
  struct Case {
    std::string json;
    bool android, ios;
    bool error;
  };
  // A platform's block appears when its minimum version is a number above 0: "0", "abc" and an
  // empty string leave it out without an error. With version "5" Android also needs its fallback
  // URL, or the call throws. A missing DomainUriPrefix, an image URL that is no URI and text that
  // is not JSON throw as well.
  const Case cases[] = {
      {"{" + base + R"(,"AndroidMinimumVersion":"0"})", false, false, false},
      {"{" + base + R"(,"AndroidMinimumVersion":"abc"})", false, false, false},
      {"{" + base + R"(,"AndroidMinimumVersion":"5","AndroidFallbackUrl":"https://tabla.example/get"})", true, false, false},
      {"{" + base + R"(,"AndroidMinimumVersion":"5"})", false, false, true},
      {"{" + base + R"(,"AndroidMinimumVersion":"0","IOSMinimumVersion":""})", false, false, false},
      {"{" + base + R"(,"AndroidMinimumVersion":"0","IOSMinimumVersion":"0"})", false, false, false},
      {"{" + base +
           R"(,"AndroidMinimumVersion":"0","IOSMinimumVersion":"2","IOSFallbackUrl":"https://a.example","IOSCustomScheme":"tabla","IOSIPadFallbackUrl":"https://b.example"})",
       false, true, false},
      {R"({"url":"https://tabla.example","AndroidMinimumVersion":"0","Title":"T","Description":"D"})", false, false, true},
      {"{" + base + R"(,"AndroidMinimumVersion":"0","ImageUrl":"no uri"})", false, false, true},
      {"not json", false, false, true},
  };
  for (const auto& c : cases) {
    if (c.error) {
      EXPECT_THROW(FirebaseUtils::Instance()->CreateDynamicLinkComponents(c.json), std::invalid_argument) << c.json;
      continue;
    }
    // Building the components needs no started SDK; this test never calls Start.
    auto j = FirebaseUtils::Instance()->CreateDynamicLinkComponents(c.json)->json;
    EXPECT_EQ(j.contains("androidParameters"), c.android) << c.json;
    EXPECT_EQ(j.contains("iosParameters"), c.ios) << c.json;
    if (c.android) {
      // The package name is not among the JSON keys, so it has to come from the app itself.
      EXPECT_EQ(j["androidParameters"]["packageName"], "com.tabla.app");
    }
    EXPECT_EQ(j["link"], "https://tabla.example/room/7");
    EXPECT_EQ(j["socialMetaTagParameters"]["title"], "T");
  }
}

TEST_F(AppPlatformTest, ShortLinkRequestsEndWithTheirCode) {
  const std::string link =
      R"({"url":"https://tabla.example/r","DomainUriPrefix":"https://tabla.page.link","AndroidMinimumVersion":"0","Title":"T","Description":"D"})";
  FirebaseUtils::Instance()->CreateAndDisplayShortLinkAsync(link);
  // Before Start the answer is code 3, raised within the call and without a frame.
  EXPECT_EQ(Raised(), std::vector<std::string>{R"({"Method":"OnCreateDeepLink","error":3})"});
  Start();
  // The first element is the answer given to the SDK, the second the event it must lead to: 1 for
  // a cancelled request, 2 for a failed one, 0 together with the URL for success.
  for (auto [answer, event] : std::vector<std::pair<std::string, std::string>>{
           {"cancel", R"({"Method":"OnCreateDeepLink","error":1})"},
           {"fault", R"({"Method":"OnCreateDeepLink","error":2})"},
           {"https://tabla.page.link/Ab3", R"({"Method":"OnCreateDeepLink","url":"https://tabla.page.link/Ab3","error":0})"}}) {
    // Leaves the events of the previous answer out, so that the emptiness check below sees just
    // this request.
    Forget();
    engine::java::Fixture::Global().Load({{"appPlatform", {{"shortLink", answer}}}});
    FirebaseUtils::Instance()->CreateAndDisplayShortLinkAsync(link);
    EXPECT_TRUE(Raised().empty());  // the answer comes in a later frame
    env.sim.Frames(2);
    EXPECT_EQ(Raised(), std::vector<std::string>{event});
  }
}

TEST_F(AppPlatformTest, TopicsAndEventsReachTheSdkInOrder) {
  Start();
  // The object's values are the topics and its keys are not passed on. "promo" fails by the
  // setting in Start, and "vip" behind it must still be subscribed.
  FirebaseMessageUtil::Instance()->SubscribeTopic(R"({"a":"news","b":"promo","c":"vip"})");
  env.sim.Frames(2);
  std::vector<std::string> topics;
  for (auto& e : Sdk("Subscribe")) topics.push_back(e["args"][0]["value"]);
  EXPECT_EQ(topics, (std::vector<std::string>{"news", "promo", "vip"}));
  auto warnings = env.Warnings();
  // The failure is logged once, for "promo"; the prefix is matched because the rest is the SDK's
  // text.
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](auto& w) { return w.rfind("Failed to subscribe to the topic: Subscription", 0) == 0; }),
            1);

  FirebaseUtils::LogEvent("open", "");
  FirebaseUtils::LogEvent("room", R"({"id":"7","n":3})");
  // A nested object cannot be a parameter: the event is dropped with one error. Six calls
  // therefore leave five journal entries, and events[2] is the first "lvl" call.
  FirebaseUtils::LogEvent("bad", R"({"id":{"x":1}})");
  FirebaseUtils::FirebaseLogEvent("lvl", "level", 3);
  FirebaseUtils::FirebaseLogEvent("lvl", "level", 2.5f);
  FirebaseUtils::FirebaseCharge(9.99f, "PHP");
  auto events = Sdk("LogEvent");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0]["args"][1]["value"].dump(), "[]");
  // Numbers in the JSON are passed as strings, so 3 arrives as "3". The typed overloads keep their
  // kind: the int arrives as a long and the float as a double.
  EXPECT_EQ(events[1]["args"][1]["value"].dump(),
            R"([["id",{"type":"String","value":"7"}],["n",{"type":"String","value":"3"}]])");
  EXPECT_EQ(events[2]["args"][1]["value"][0][1]["type"], "long");
  EXPECT_EQ(events[3]["args"][1]["value"][0][1]["type"], "double");
  EXPECT_EQ(events[4]["args"][0]["value"], "purchase");
  EXPECT_EQ(events[4]["args"][1]["value"][1].dump(), R"(["item_brand",{"type":"String","value":"PHP"}])");
  EXPECT_EQ(env.Errors().size(), 1u);  // the nested parameter
}

TEST_F(AppPlatformTest, TheCultureComesFromTheDeviceOrTheLocaleVariables) {
  struct Case {
    const char* fact;
    const char* lc_all;
    const char* lang;
    const char* language;
    const char* country;
  };
  // The device's culture goes before the variables, and LC_ALL before LANG: with LC_ALL at "C",
  // the Filipino LANG is ignored. "C", "POSIX" and no setting at all give "en" without a country.
  // The second part of the name is taken as the country, so zh-Hans-CN yields "HANS".
  const Case cases[] = {
      {nullptr, "fil_PH.UTF-8", nullptr, "fil", "PH"},
      {nullptr, nullptr, "en_US.UTF-8", "en", "US"},
      {nullptr, "C", "fil_PH.UTF-8", "en", ""},
      {nullptr, "POSIX", nullptr, "en", ""},
      {nullptr, nullptr, nullptr, "en", ""},
      {"zh-Hans-CN", "fil_PH", nullptr, "zh", "HANS"},
      {"en", nullptr, nullptr, "en", ""},
  };
  const char* saved[3];
  const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The values are copied because later setenv and unsetenv calls may invalidate the pointers from
  // getenv. Afterwards `saved` serves just to tell whether a variable was set.
  std::string keep[3];
  for (int i = 0; i < 3; ++i) {
    saved[i] = std::getenv(names[i]);
    if (saved[i]) keep[i] = saved[i];
  }
  for (const auto& c : cases) {
    // Removes the culture of the previous case, which would otherwise override the variables.
    engine::java::Fixture::Global().Reset();
    if (c.fact) engine::java::Fixture::Global().SetFact("culture", c.fact);
    // Cleared so that the setting of the machine running the test cannot decide the result.
    unsetenv("LC_MESSAGES");
    c.lc_all ? setenv("LC_ALL", c.lc_all, 1) : unsetenv("LC_ALL");
    c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
    // Either pointer may be null here; a GoogleTest message prints a null pointer as "(null)".
    EXPECT_EQ(FirebaseMessageUtil::Instance()->GetToLowerLanguage(), c.language) << c.lc_all << c.lang;
    EXPECT_EQ(FirebaseMessageUtil::Instance()->GetToUpperCountry(), c.country) << c.lc_all << c.lang;
  }
  // The environment belongs to the process, so later tests would inherit the last case without
  // this.
  for (int i = 0; i < 3; ++i) saved[i] ? setenv(names[i], keep[i].c_str(), 1) : unsetenv(names[i]);
}

TEST_F(AppPlatformTest, TheDeviceReportPostsTheScriptsBytesWhenEveryValueIsThere) {
  Start();
  testing::ServicePeer peer;
  struct Case {
    const char* json;
    const char* warning;  // null: sent
  };
  // Empty values block the report, and the warning names their keys in the order of the JSON: "x,
  // y" skips the filled "a". The last case has uneven spaces, a bare number and an escaped letter,
  // which would not survive being parsed and written again.
  const Case cases[] = {
      {"null", "Equipment reporting failed: The dictionary object is null"},
      {R"({"a":"1","b":""})", "Equipment reporting failed: The following key values are empty: b"},
      {R"({"x":"","a":"1","y":""})", "Equipment reporting failed: The following key values are empty: x, y"},
      {"{ \"device\" : \"SM A1\",\"n\":7, \"name\":\"A\\u00f1o\" }", nullptr},
  };
  for (const auto& c : cases) {
    // Warnings would add up over the cases; clearing the logs lets each be compared with a list of
    // one.
    env.sim.logs.clear();
    FirebaseMessageUtil::Instance()->EquipmentPost(peer.Url("/report"), c.json);
    if (c.warning) {
      EXPECT_EQ(env.Warnings(), std::vector<std::string>{c.warning});
      continue;
    }
    nlohmann::json seen;
    // The upload advances with the frames, so frames and short waits on the peer alternate until
    // the request shows up; after 300 rounds the assertion below fails instead of hanging.
    for (int i = 0; i < 300 && seen.is_null(); ++i) {
      env.sim.Frames(1);
      seen = peer.Next(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(seen.is_null());
    EXPECT_EQ(seen["method"], "POST");
    EXPECT_EQ(seen["path"], "/report");
    EXPECT_EQ(seen["body"], c.json);
    EXPECT_EQ(seen["headers"]["content-type"], "application/json");
  }
  // An array is not accepted as the dictionary: the call throws, and the wait below confirms that
  // no further request reached the peer.
  EXPECT_THROW(FirebaseMessageUtil::Instance()->EquipmentPost(peer.Url("/report"), "[1]"), std::invalid_argument);
  EXPECT_TRUE(peer.Next(std::chrono::milliseconds(200)).is_null());
}

}  // namespace
}  // namespace tabla
