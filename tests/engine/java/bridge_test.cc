// The simulated Java side: signatures as a device checks them, the journal, fixture rules, handles,
// the UI thread and the messages back to scene objects.
#include "engine/java/bridge.h"

#include <gtest/gtest.h>

#include "engine/java/declarations.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "support/sim_platform.h"

namespace engine::java {
namespace {

using tabla::testing::SimPlatform;
constexpr const char* kCtr = classes::kTovenkitCtr;

Value S(const char* s) {
  return Value::String(s);
}

TEST(JavaBridgeTest, CallsThatFitNoDeclaredMemberThrowAsOnADevice) {
  SimPlatform sim;
  Bridge& java = Bridge::Get();
  // Method, arguments and result type together make up the signature that is looked up. A case
  // must fail with exactly the text in threw.
  struct Case {
    const char* cls;
    const char* method;
    std::vector<Value> args;
    Type result;
    const char* threw;
  };
  // After the missing class, the cases get one thing wrong at a time: too few arguments, a String
  // where an int is declared, the wrong result type, and the wrong letter case in the name. The
  // messages use JNI descriptors, where V is void and Ljava/lang/String; is a String.
  const Case cases[] = {
      {"com.nimbrel.tovenkit.Missing",
       "x",
       {},
       Type::Void,
       "java.lang.ClassNotFoundException: com.nimbrel.tovenkit.Missing"},
      {kCtr,
       "showAlert",
       {S("t"), S("m")},
       Type::Void,
       "java.lang.NoSuchMethodError: no static method \"com.nimbrel.tovenkit.TovenkitCtr.showAlert("
       "Ljava/lang/String;Ljava/lang/String;)V\""},
      {kCtr,
       "clearLocalNotification",
       {S("3")},
       Type::Void,
       "java.lang.NoSuchMethodError: no static method "
       "\"com.nimbrel.tovenkit.TovenkitCtr.clearLocalNotification("
       "Ljava/lang/String;)V\""},
      {kCtr,
       "getAPILevel",
       {},
       Type::String,
       "java.lang.NoSuchMethodError: no static method \"com.nimbrel.tovenkit.TovenkitCtr.getAPILevel()"
       "Ljava/lang/String;\""},
      {kCtr,
       "getlocale",
       {},
       Type::String,
       "java.lang.NoSuchMethodError: no static method \"com.nimbrel.tovenkit.TovenkitCtr.getlocale()"
       "Ljava/lang/String;\""},
  };
  const int before = java.OpenHandles();
  for (const auto& c : cases) {
    try {
      ClassHandle cls = java.FindClass(c.cls);
      java.CallStatic(cls, c.method, c.result, c.args);
      // Reached when the call was accepted by mistake; without it such a case would pass silently.
      ADD_FAILURE() << c.method << " did not throw";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), c.threw);
    }
  }
  // In four of the cases the class is found and the call then throws. The handle has to be
  // released while the exception leaves the try block, or the count would grow.
  EXPECT_EQ(java.OpenHandles(), before);
  // A void call of a method that returns a value is allowed; a value call gives the value.
  ClassHandle ctr = java.FindClass(kCtr);
  EXPECT_TRUE(java.CallStatic(ctr, "getBattery", Type::Void).is_void());
  EXPECT_EQ(java.CallStatic(ctr, "getBattery", Type::Int).int_value(), 100);
  // The one extra handle is ctr, which is still in scope; the calls themselves leave none behind.
  EXPECT_EQ(java.OpenHandles(), before + 1);
}

TEST(JavaBridgeTest, TheJournalHoldsTypedArgumentsResultsAndThrowsWithSecretsHidden) {
  SimPlatform sim;
  Bridge& java = Bridge::Get();
  ClassHandle ctr = java.FindClass(kCtr);
  java.CallStatic(ctr, "scheduleLocalNotification", Type::Void,
                  {S("Title"), S("Body"), Value::Int(7), Value::Int(30), S("ding"), Value::Boolean(true),
                   S("s"), S("l")});
  java.CallStatic(ctr, "openPhoneMessage", Type::Void,
                  {S(R"({"number":"1","token":"abc","nested":{"secret":"x"}})")});
  // A rule with "throw" makes the call fail with that text instead of returning a value.
  Fixture::Global().AddRule(
      Fixture::ParseRule({{"class", kCtr}, {"method", "getLocale"}, {"throw", "busy"}}));
  EXPECT_THROW(java.CallStatic(ctr, "getLocale", Type::String), Exception);

  auto journal = sim.Journal();
  // Three calls give three entries: finding the class is not journaled.
  ASSERT_EQ(journal.size(), 3u);
  // The whole text is compared, so the order of keys counts as well. It is not alphabetical, which
  // means that entries keep the order in which their fields were put in.
  EXPECT_EQ(
      journal[0].dump(),
      R"({"seq":1,"frame":0,"thread":"main","kind":"static","class":"com.nimbrel.tovenkit.TovenkitCtr",)"
      R"("method":"scheduleLocalNotification","args":[{"type":"String","value":"Title"},)"
      R"({"type":"String","value":"Body"},{"type":"int","value":7},{"type":"int","value":30},)"
      R"({"type":"String","value":"ding"},{"type":"boolean","value":true},{"type":"String","value":"s"},)"
      R"({"type":"String","value":"l"}],"return":{"type":"void"}})");
  // Hiding works inside a string argument that holds JSON, and at every depth shown: token at the
  // top and secret in the nested object are masked, while number stays readable.
  EXPECT_EQ(journal[1]["args"][0]["value"], R"({"number":"1","token":"***","nested":{"secret":"***"}})");
  EXPECT_EQ(journal[2]["threw"], "java.lang.RuntimeException: busy");
  // An entry has either a result or a thrown error, not both.
  EXPECT_FALSE(journal[2].contains("return"));
}

TEST(JavaBridgeTest, RulesMatchByArgumentsFirstOneWinsAndRunOutAfterTheirTimes) {
  SimPlatform sim;
  Bridge& java = Bridge::Get();
  // The first rule answers its one listed argument twice; the second has no "args" and takes what
  // the first does not.
  Fixture::Global().Load(nlohmann::json::parse(R"({
    "device": {"locale": "JP"},
    "java": [
      {"class": "com.quenlix.social.Share", "method": "IsInstalled", "args": ["com.facebook.katana"], "return": true, "times": 2},
      {"class": "com.quenlix.social.Share", "method": "IsInstalled", "return": false},
      {"class": "com.nimbrel.tovenkit.TovenkitCtr", "method": "getAPILevel", "return": "thirty"}
    ]})"));
  ClassHandle share = java.FindClass(classes::kShare);
  auto installed = [&](const char* p) {
    return java.CallStatic(share, "IsInstalled", Type::Boolean, {S(p)}).boolean();
  };
  EXPECT_TRUE(installed("com.facebook.katana"));
  // This call does not match the first rule and so uses up none of its two times. The third call
  // still gets true, and the fourth falls through to the second rule.
  EXPECT_FALSE(installed("com.other"));
  EXPECT_TRUE(installed("com.facebook.katana"));
  EXPECT_FALSE(installed("com.facebook.katana"));
  ClassHandle ctr = java.FindClass(kCtr);
  // No rule names getLocale, so the answer comes from the device section of the fixture.
  EXPECT_EQ(java.CallStatic(ctr, "getLocale", Type::String).string(), "JP");
  // A rule whose value does not fit the declared type answers the type's zero with an error line.
  EXPECT_EQ(java.CallStatic(ctr, "getAPILevel", Type::Int).int_value(), 0);
  EXPECT_EQ(sim.Messages(LogType::Error).size(), 1u);
  // The entry has a class but no method, so the load is refused.
  EXPECT_THROW(Fixture::Global().Load(nlohmann::json::parse(R"({"java": [{"class": "x"}]})")), FixtureError);
  EXPECT_EQ(java.CallStatic(ctr, "getLocale", Type::String).string(), "JP");  // a bad fixture changes nothing
}

// Records the messages it gets.
class Inbox final : public Component {
 public:
  ENGINE_OBJECT_TYPE("JavaTestInbox")
  void OnMessage(const std::string& text) {
    // The frame number at delivery goes in front of the text, so one comparison checks both when a
    // message came and in which order.
    got.push_back(std::to_string(World::Current()->frame_time().frame_count) + " " + text);
  }
  std::vector<std::string> got;
};

TEST(JavaBridgeTest, MessagesArriveInSendOrderAtTheStartOfTheirFrameAndMissingObjectsLoseThem) {
  SimPlatform sim;
  TypeRegistry::AddComponent<Inbox>().Message("OnMessage", &Inbox::OnMessage);
  Inbox* inbox = GameObject::Create("Inbox")->AddComponent<Inbox>();
  sim.Frames(1);  // frame 1
  Bridge& java = Bridge::Get();
  // The last field is a delay in frames, counted from the current frame 1, so 3 means frame 4. A
  // delay of 0 still waits for the next frame: "b" arrives in frame 2 along with "a", behind it
  // because it was sent later.
  java.Send({"Inbox", "OnMessage", "late", 3});
  java.Send({"Inbox", "OnMessage", "a", 1});
  java.Send({"Nobody", "OnMessage", "lost", 1});
  java.Send({"Inbox", "OnMessage", "b", 0});
  java.Send({"Inbox", "OnMessage", "c", 2});
  sim.Frames(3);
  EXPECT_EQ(inbox->got, (std::vector<std::string>{"2 a", "2 b", "3 c", "4 late"}));
  EXPECT_EQ(sim.Messages(LogType::Error),
            (std::vector<std::string>{"Message OnMessage to 'Nobody': no active object of that name"}));
  // The journal records sending, not delivery, so the message to the missing object counts too.
  EXPECT_EQ(sim.Journal("send").size(), 5u);
}

TEST(JavaBridgeTest, RunnablesRunOnTheUiThreadAndTheirMessagesComeFrameExactly) {
  SimPlatform sim;
  TypeRegistry::AddComponent<Inbox>().Message("OnMessage", &Inbox::OnMessage);
  Inbox* inbox = GameObject::Create("Inbox")->AddComponent<Inbox>();
  Bridge& java = Bridge::Get();
  ClassHandle activity = java.FindClass(classes::kMainActivity);
  Value sdk = java.CallStatic(activity, "getSDkObj", Type::Object);
  sim.Frames(1);
  // Written on the UI thread and read here after WaitUiIdle. The runnable holds it by reference,
  // so it has to finish before the test leaves this scope.
  std::thread::id ui;
  java.RunOnUiThread(sdk, [&] {
    ui = std::this_thread::get_id();
    java.Call(sdk, "Login", Type::Void, {S("{}")});
    java.Send({"Inbox", "OnMessage", "from ui", 1});
  });
  // Waiting before the next frame pins the runnable's work to frame 1. Without it the frame
  // numbers checked below would depend on thread timing.
  java.WaitUiIdle();
  EXPECT_NE(ui, std::this_thread::get_id());
  sim.Frames(1);
  // Sent from the UI thread in frame 1 with a delay of 1, the message is not there in frame 2 yet
  // and comes in frame 3. The same delay from the main thread delivers one frame earlier.
  EXPECT_TRUE(inbox->got.empty());
  sim.Frames(1);
  EXPECT_EQ(inbox->got, (std::vector<std::string>{"3 from ui"}));
  auto journal = sim.Journal();
  // Entry 0 is getSDkObj, followed by the runnable, its Login call and its send, hence at least
  // four.
  ASSERT_GE(journal.size(), 4u);
  EXPECT_EQ(journal[1]["kind"], "ui");
  EXPECT_EQ(journal[2]["method"], "Login");
  EXPECT_EQ(journal[2]["thread"], "ui");
  EXPECT_EQ(journal[2]["frame"], 1);
  // A null object is refused at once, in the calling thread.
  EXPECT_THROW(java.RunOnUiThread(Value::Null(), [] {}), Exception);
}

TEST(JavaBridgeTest, ReflectionBuildsStringArraysInPlace) {
  SimPlatform sim;
  Bridge& java = Bridge::Get();
  ClassHandle array = java.FindClass(classes::kReflectArray);
  ClassHandle string = java.FindClass(classes::kString);
  Value items = java.CallStatic(array, "newInstance", Type::Object, {string.ClassObject(), Value::Int(2)});
  for (int i = 0; i < 2; ++i)
    java.CallStatic(array, "set", Type::Void, {items, Value::Int(i), java.New(string, {S(i ? "b" : "a")})});
  // The array was passed to "set" as an argument, yet the change shows in items: the values refer
  // to one array and do not copy it.
  EXPECT_EQ(items.strings(), (std::vector<std::string>{"a", "b"}));
  // The array has length 2, so index 2 is just past its end.
  EXPECT_THROW(java.CallStatic(array, "set", Type::Void, {items, Value::Int(2), S("c")}), Exception);
}

TEST(JavaBridgeTest, OffAndroidEveryUseThrowsAndNothingIsJournaled) {
  SimPlatform sim(Platform::Desktop);
  EXPECT_THROW(Bridge::Get().FindClass(kCtr), Exception);
  EXPECT_TRUE(sim.Journal().empty());
}

}  // namespace
}  // namespace engine::java
