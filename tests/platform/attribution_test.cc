// The attribution and crash-report wrappers over their SDK stand-ins.
#include <gtest/gtest.h>

#include "core/config/app_const.h"
#include "core/config/core_data_types.h"
#include "core/config/third_party_const.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "platform/platform_env.h"
#include "platform/sdk/adjust_toolkit.h"
#include "platform/sdk/bugly_toolkit.h"
#include "platform/tovenkit/tovenkit.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using testing::PlatformEnv;
namespace sdk = engine::sdk;

constexpr const char* kToken = "dummyattributiontoken";

// The toolkits, AppConst and the SDK objects are static, so they outlive a test's fixture. A test
// that starts the toolkit more than once under different settings therefore has to call Reset
// itself between the starts.
class AttributionTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterCoreDataTypes(); }
  // Writes the settings asset and makes the next read see it. Call it before Init, which takes its
  // values from there. An empty secret leaves the adjustSecret entry out altogether, and
  // with_key=false does the same for the app key.
  void Settings(const std::string& secret, bool with_key = true) {
    std::string pairs;
    // The comma at the end of this entry and of the next stays valid JSON because the buglyAppID
    // entry always follows them.
    if (with_key) pairs += std::string(R"({"key": "adjustAppKey", "val": ")") + kToken + R"("},)";
    if (!secret.empty()) pairs += R"({"key": "adjustSecret", "val": ")" + secret + R"("},)";
    pairs += R"({"key": "buglyAppID", "val": "dummycrashappid"})";
    testing::WriteFile(env.sim.dir / "app/Resources/Data/SDKConfigData.asset",
                       R"({"$type": "SDKConfigData", "sdkConfigInfo": [)" + pairs + "]}");
    // Both layers have to be dropped: the constants already read from the old asset, and the asset
    // text held by Resources. With one of them left, a second Settings call within a test could
    // still yield the earlier values.
    ThirdPartyConst::Reset();
    engine::Resources::ClearCache();
  }
  std::vector<std::string> Raised() const { return env.Raised(); }
  AdjustToolKit& Adjust() { return *AdjustToolKit::Instance(); }

  PlatformEnv env;
};

// The secret is all or nothing: either five numbers reach the config or it keeps five zeros. A
// wrong count passes silently, while a part that is no number logs one error.
TEST_F(AttributionTest, TheSecretNeedsExactlyFiveSigned64BitDecimals) {
  struct Case {
    const char* secret;
    std::array<int64_t, 5> expected;
    size_t errors;
  };
  // An expected value of {} means five zeros. 9223372036854775808 is INT64_MAX + 1, so it counts
  // as unreadable rather than being clamped, and the blank in "1, 2" is refused as well.
  const Case cases[] = {
      {"1,2,3,4,5", {1, 2, 3, 4, 5}, 0},
      {"-9223372036854775808,2,3,4,9223372036854775807", {INT64_MIN, 2, 3, 4, INT64_MAX}, 0},
      {"1,2,3,4", {}, 0},
      {"1,2,3,4,5,6", {}, 0},
      {"1,x,3,4,5", {}, 1},
      {"1,9223372036854775808,3,4,5", {}, 1},
      {"1, 2,3,4,5", {}, 1},
  };
  for (const auto& c : cases) {
    // The platform and the toolkit are both reset, so that the config checked below comes from
    // this round's Init, and the logs are cleared so that the error count starts at zero.
    testing::ResetSimulatedPlatform();
    Adjust().Reset();
    env.sim.logs.clear();
    Settings(c.secret);
    Adjust().Init();
    // A bad secret does not keep Init from starting the SDK, so a config is expected in every
    // round. The assertion also guards the dereference on the next line.
    ASSERT_NE(sdk::Attribution::config(), nullptr);
    EXPECT_EQ(sdk::Attribution::config()->secret, c.expected) << c.secret;
    EXPECT_EQ(env.Errors().size(), c.errors) << c.secret;
  }
  // No app key: nothing starts.
  testing::ResetSimulatedPlatform();
  Adjust().Reset();
  // The secret is good here, so the missing app key alone is what keeps isInit false.
  Settings("1,2,3,4,5", false);
  Adjust().Init();
  EXPECT_FALSE(Adjust().isInit);
  EXPECT_FALSE(sdk::Attribution::IsStarted());
}

TEST_F(AttributionTest, RecordEventTracksFlatTextObjectsWithRevenueOnlyForMoneyAndCurrency) {
  Settings("1,2,3,4,5");
  // Sent before Init, this event is neither tracked nor logged as an error: the error count below
  // starts at 0 and the final total of 3 leaves no room for it.
  Adjust().RecordEvent("early", R"({"Money":"1","Currency":"PHP"})");
  Adjust().Init();
  struct Case {
    const char* json;
    bool tracked;
    std::optional<double> revenue;
    size_t parameters;
  };
  // The parameter count includes Money and Currency themselves, hence 3 for the full object. Money
  // without Currency is still tracked, as a plain parameter without revenue. With both present, an
  // amount that is not wholly a finite number ("9,99", "9.99x", "nan") drops the whole event, not
  // just its revenue.
  const Case cases[] = {
      {"", false, {}, 0},
      {"{}", true, {}, 0},
      {R"({"Money":"9.99","Currency":"PHP","level":"3"})", true, 9.99, 3},
      {R"({"Money":"9.99"})", true, {}, 1},
      {R"({"Money":"9,99","Currency":"PHP"})", false, {}, 0},
      {R"({"Money":"9.99x","Currency":"PHP"})", false, {}, 0},
      {R"({"Money":"nan","Currency":"PHP"})", false, {}, 0},
      {R"({"level":{"n":3}})", false, {}, 0},
      {"[1]", false, {}, 0},
  };
  size_t errors = 0;
  for (const auto& c : cases) {
    size_t before = sdk::Attribution::TrackedEvents().size();
    Adjust().RecordEvent("tok1", c.json);
    ASSERT_EQ(sdk::Attribution::TrackedEvents().size(), before + (c.tracked ? 1 : 0)) << c.json;
    if (!c.tracked) {
      // Only the empty text has a zero first character; it is dropped silently. Each of the other
      // five refused texts adds exactly one error.
      if (*c.json) ++errors;
      EXPECT_EQ(env.Errors().size(), errors) << c.json;
      continue;
    }
    const auto& e = sdk::Attribution::TrackedEvents().back();
    EXPECT_EQ(e.token, "tok1");
    EXPECT_EQ(e.revenue, c.revenue) << c.json;
    EXPECT_EQ(e.callbackParameters.size(), c.parameters);
  }
  // The three are "{}", the object with both money fields, and the one with Money alone.
  EXPECT_EQ(sdk::Attribution::TrackedEvents().size(), 3u);
}

TEST_F(AttributionTest, DeepLinksFromLaunchDirectAndDeferredRoads) {
  Settings("1,2,3,4,5");
  engine::Device::SetLaunchUrl("tabla://launch");
  // The launch URL is already set on the device, but the toolkit picks it up only in Init.
  EXPECT_EQ(Adjust().GetAdjustDeepLink(), "");
  // Had this value been kept, it would show up in place of the launch URL after Init.
  Adjust().SetAdjustDeepLink("ignored before init");
  Adjust().Init();
  EXPECT_EQ(Adjust().GetAdjustDeepLink(), "tabla://launch");
  env.sim.Frames(1);
  EXPECT_TRUE(Raised().empty());  // the launch URL raises no event

  // Five links arrive and two get through. The empty one, the one with a control character and the
  // one without a scheme raise no event and leave the stored link alone. In the third literal the
  // hex escape stops at the "l", which is no hex digit, so the text holds the single character 1
  // followed by "link".
  engine::Device::ActivateDeepLink("tabla://room/7");
  engine::Device::ActivateDeepLink("");
  engine::Device::ActivateDeepLink("tabla://bad\x01link");
  engine::Device::ActivateDeepLink("no scheme here");
  sdk::Attribution::DeliverDeferredDeeplink("https://example.com/offer?id=1");
  // A link from the device is raised within the ActivateDeepLink call, so it is there before any
  // frame has run.
  EXPECT_EQ(Raised().size(), 1u);
  env.sim.Frames(1);  // the deferred link comes through the "Adjust" object
  EXPECT_EQ(Raised(), (std::vector<std::string>{
                          R"({"Method":"onAdJustDeepLink","deepLink":"tabla://room/7"})",
                          R"({"Method":"onAdJustDeepLink","deepLink":"https://example.com/offer?id=1"})"}));
  EXPECT_EQ(Adjust().GetAdjustDeepLink(), "https://example.com/offer?id=1");
  // Held in a variable so that begin and end below belong to the same vector.
  auto warnings = env.Warnings();
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) {
                            return w.find("a deep link dropped because") != std::string::npos;
                          }),
            2);
  EXPECT_NE(engine::GameObject::Find("Adjust"), nullptr);
  EXPECT_TRUE(engine::GameObject::Find("Adjust")->survives_scene_load());
}

TEST_F(AttributionTest, ASecondStartKeepsOneComponentAndOneEventPerDeepLink) {
  Settings("1,2,3,4,5");
  Adjust().Init();
  // The second Init must neither add another "Adjust" object nor subscribe to deep links again; a
  // double subscription would raise the link below twice.
  Adjust().Init();
  env.sim.Frames(1);
  int adjusts = 0;
  // The comparison adds 1 for each root of that name and 0 otherwise.
  for (auto* root : engine::World::Current()->roots()) adjusts += root->name() == "Adjust";
  EXPECT_EQ(adjusts, 1);
  engine::Device::ActivateDeepLink("tabla://once");
  EXPECT_EQ(Raised(), (std::vector<std::string>{R"({"Method":"onAdJustDeepLink","deepLink":"tabla://once"})"}));
  EXPECT_EQ(Adjust().GetAdjustDeepLink(), "tabla://once");
}

TEST_F(AttributionTest, TheAttributionRecordKeepsItsFieldOrderWithNullsAsJsonReadsIt) {
  Settings("1,2,3,4,5");
  Adjust().Init();
  // Only three fields are given; the other nine must still be written, as null, which Python
  // prints as None.
  sdk::Attribution::ChangeAttribution(sdk::AttributionRecord::FromJson(
      nlohmann::json::parse(R"({"network":"Organic","costAmount":1.5,"fbInstallReferrer":"ref"})")));
  env.sim.Frames(1);
  auto raised = Raised();
  ASSERT_EQ(raised.size(), 1u);
  std::string out;
  // OrderedDict keeps the keys in the order of the text, which makes the field order checkable.
  // The attribution inside the event is itself a JSON string, so it is parsed a second time, and
  // fbInstallReferrer appears both in that record and beside it.
  ASSERT_EQ(testing::RunPython("import json, sys, collections\n"
                               "e = json.loads(sys.argv[1], object_pairs_hook=collections.OrderedDict)\n"
                               "r = json.loads(e['attribution'], object_pairs_hook=collections.OrderedDict)\n"
                               "print(list(e.keys()), list(r.keys()), r['network'], r['adid'], "
                               "r['costAmount'], e['fbInstallReferrer'])\n",
                               {raised[0]}, &out),
            0);
  EXPECT_EQ(
      out,
      "['Method', 'attribution', 'fbInstallReferrer'] ['adid', 'network', 'adgroup', 'campaign', 'creative', "
      "'clickLabel', 'trackerName', 'trackerToken', 'costType', 'costAmount', 'costCurrency', "
      "'fbInstallReferrer'] Organic None 1.5 ref\n");
  EXPECT_EQ(Adjust().GetAttribution(), sdk::Attribution::GetAttribution()->ToJson().dump());
}

TEST_F(AttributionTest, VerboseOnlyUnderDebugModeAndTheSettingsNeverShow) {
  for (bool debug : {false, true}) {
    testing::ResetSimulatedPlatform();
    engine::java::Journal::Global().SetCapture(true);
    Adjust().Reset();
    env.sim.logs.clear();
    // Has to be set before Init, because the config's environment, checked at the end of the
    // round, follows this flag: Sandbox when it is on, Production when it is off.
    AppConst::DebugMode = debug;
    Settings("1,2,3,4,5");
    Adjust().Init();
    Adjust().RecordEvent("tok1", R"({"level":"3"})");
    BuglyToolkit::Instance()->OnInit();
    size_t verbose = 0;
    for (const auto& e : env.sim.logs) {
      if (e.message.find("[verbose]") != std::string::npos) ++verbose;
      EXPECT_EQ(e.message.find(kToken), std::string::npos);
      EXPECT_EQ(e.message.find("dummycrashappid"), std::string::npos);
    }
    // Without debug mode not a single verbose line may appear; with it there must be at least one.
    EXPECT_EQ(verbose > 0, debug);
    for (const auto& line : env.sim.Journal()) {
      EXPECT_EQ(line.dump().find(kToken), std::string::npos);
      EXPECT_EQ(line.dump().find("dummycrashappid"), std::string::npos);
    }
    EXPECT_EQ(sdk::Attribution::config()->environment,
              debug ? sdk::AttributionEnvironment::Sandbox : sdk::AttributionEnvironment::Production);
  }
  // The flag is static, so leaving it on would carry debug mode into the tests that follow.
  AppConst::DebugMode = false;
}

// Throws from its Update.
class Faulty final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("PlatformTestFaulty")

 protected:
  // The throw does not remove the component: its Update runs again in the next frame, which the
  // test below relies on.
  void Update() override { throw std::runtime_error("faulty update"); }
};

TEST_F(AttributionTest, CrashReportsCarryTheGameInfoAndCaughtExceptionsOnceTheHandlerIsOn) {
  Settings("1,2,3,4,5");
  // A report made before OnInit is not lost. It is the first line of the file, without user,
  // channel or version, as GameInfoInit has not run yet.
  CrashReport::Report("Early", "before the reporter started", "here");
  engine::GameObject::Create("Faulty")->AddComponent<Faulty>();
  env.sim.Frames(1);  // caught and logged, not reported: the handler is off
  BuglyToolkit::Instance()->OnInit();
  Tovenkit::GameInfoInit("42", "Ana", "demo", "vip", "1.2.3");
  // One frame with the handler on gives one UncaughtException line. It carries the user "42", the
  // channel "demo" and the version "1.2.3" from the call above.
  env.sim.Frames(1);
  std::string out;
  // r.get turns an absent key into None, so the early report can be printed in the same way as the
  // full one.
  ASSERT_EQ(testing::RunPython("import json, sys\n"
                               "for line in open(sys.argv[1], encoding='utf-8'):\n"
                               "    r = json.loads(line)\n"
                               "    print(r['name'], '|', r['message'], '|', r.get('userId'), "
                               "r.get('channel'), r.get('version'))\n",
                               {sdk::CrashReporter::Path().string()}, &out),
            0);
  EXPECT_EQ(out,
            "Early | before the reporter started | None None None\n"
            "UncaughtException | faulty update | 42 demo 1.2.3\n");
  // Debug mode (off here) would log each report; on, it does.
  auto infos = env.sim.Messages(engine::LogType::Info);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "CrashReporter: reported Late"), 0);
  AppConst::DebugMode = true;
  // OnInit is what reads DebugMode. The flag is off again before "Late" is reported, and the
  // report is still logged, so a change of the flag takes effect only through another OnInit.
  BuglyToolkit::Instance()->OnInit();
  AppConst::DebugMode = false;
  CrashReport::Report("Late", "after", "");
  infos = env.sim.Messages(engine::LogType::Info);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "CrashReporter: reported Late"), 1);
}

}  // namespace
}  // namespace tabla
