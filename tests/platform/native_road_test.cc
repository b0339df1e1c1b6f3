// The native event road through real LuaJIT: Java-side messages to "SDKMgr" and "Tovenkit" reach
// LuaAPI.Native.OnNotify of a running host with the texts and ids the scripts expect.
#include <gtest/gtest.h>

#include "core/config/persistent_data_mgr.h"
#include "core/lua/lua_bindings.h"
#include "core/lua/lua_module.h"
#include "engine/java/bridge.h"
#include "engine/scene/scene_manager.h"
#include "platform/lua/bind_platform.h"
#include "platform/native/native_utils.h"
#include "platform/native/sdk_mgr.h"
#include "platform/platform_setup.h"
#include "platform/tovenkit/tovenkit.h"
#include "support/host_fixture.h"
#include "support/media_image_peers.h"
#include "support/sim_platform.h"

namespace tabla {
namespace {

// The journal's test scripts, with the events registered and textures shown by their size.
const std::string kMainLua = std::string(testing::kJournalMainLua) + R"(
function Main()
  local mgr = SDKMgr.Instance
  for _, name in ipairs({"OnDialogPress", "OnPickContact", "OnImagePicked", "IosContactReply", "onAdJustDeepLink",
                         "DonwloadFinish"}) do
    mgr:RegisterOperateType(name, name)
  end
  mgr:RegisterOperateType("Twice", "first")
  mgr:RegisterOperateType("Twice", "second")
  Tovenkit.OnDownload = function(progress) say("download", progress) end
  say("Main")
end
function LuaAPI.GameUpdate() end
function LuaAPI.Native.OnNotify(id, arg)
  if type(arg) == "userdata" then arg = "texture " .. arg.width .. "x" .. arg.height end
  say("native", id, arg)
end
)";

// Starts a whole host on kMainLua and follows a message from the Java bridge to the script. The
// script's say() lines land in the journal, where the tests read them back as text. The journal is
// emptied for each delivery, but the log is emptied just once, at the end of SetUp.
class NativeRoadTest : public testing::HostFixture {
 protected:
  void SetUp() override {
    // The types, the Lua bindings and Main.lua have to be in place before StartRoot, because Main
    // already uses SDKMgr and Tovenkit while the scripts start up.
    HostFixture::SetUp();
    RegisterPlatformTypes();
    LuaBindings::Add(&BindPlatform);
    package->assets["Assets/Scripts_lua/Main.lua"] = kMainLua;
    StartRoot();
    ASSERT_TRUE(RunUntilEvent("script OnStart"));
    engine::Application::Configure({env.app(), env.data(), env.cache()}, engine::Platform::Android);
    testing::ResetSimulatedPlatform();
    // Drops what start-up wrote, so the tests' exact warning and error lists hold just their own
    // entries.
    journal = {};
    env.logs.clear();
  }
  void TearDown() override {
    testing::ResetSimulatedPlatform();
    HostFixture::TearDown();
  }
  // Sends the messages, runs two frames, gives the scripts' native lines.
  std::vector<std::string> Deliver(const std::vector<engine::java::SendSpec>& sends) {
    // Emptied first, so that each call returns the lines of its own messages and none from an
    // earlier delivery.
    journal = {};
    for (const auto& s : sends) engine::java::Bridge::Get().Send(s);
    Frames(2);
    // rfind(text, 0) == 0 is a prefix test, and substr(7) removes "script ": "script native first
    // {...}" becomes "native first {...}". Other script lines are skipped.
    std::vector<std::string> out;
    for (const auto& e : journal.events)
      if (e.rfind("script native", 0) == 0 || e.rfind("script download", 0) == 0) out.push_back(e.substr(7));
    return out;
  }
  // Covers the whole test so far, not just the last Deliver, so a count checked late also shows
  // that earlier messages raised no warning.
  std::vector<std::string> Warnings() const { return env.Messages(engine::LogType::Warning); }
  // Runs in the host's own Lua state, where the handlers from kMainLua are installed. The leading
  // "=" makes Lua use "test" as the chunk name as it stands.
  void RunLua(const std::string& code) {
    TablaClient::Instance()->FindModule<LuaModule>("LuaModule")->lua()->DoString(code, "=test");
  }
};

// The answer is matched by case, so "yes" counts as a refusal. A contact's bare number turns into
// text, its unknown or null "extra" is dropped and absent fields become empty texts. The iOS
// contact travels as an escaped string inside the JSON, while download progress skips the events
// and calls Tovenkit.OnDownload.
TEST_F(NativeRoadTest, TovenkitMessagesBecomeNativeEvents) {
  Tovenkit::Instance();
  EXPECT_EQ(
      Deliver({{"Tovenkit", "OnDialogPress", "Yes"},
               {"Tovenkit", "OnDialogPress", "yes"},
               {"Tovenkit", "OnDialogPress", "No"},
               {"Tovenkit", "OnPickContactFinished", R"({"name":"Ana","number":9171234567,"extra":null})"},
               {"Tovenkit", "OnPickContactFinished", "{}"},
               {"Tovenkit", "OnIOSContact", R"({"c":1})"},
               {"Tovenkit", "OnDownloadChange", "50"}}),
      (std::vector<std::string>{
          R"(native OnDialogPress {"Method":"OnDialogPress","res":true})",
          R"(native OnDialogPress {"Method":"OnDialogPress","res":false})",
          R"(native OnDialogPress {"Method":"OnDialogPress","res":false})",
          R"(native OnPickContact {"Method":"OnPickContact","name":"Ana","number":"9171234567","email":""})",
          R"(native OnPickContact {"Method":"OnPickContact","name":"","number":"","email":""})",
          R"(native IosContactReply {"Method":"IosContactReply","josnData":"{\"c\":1}"})", "download 50"}));
  // A contact that is not a flat object of texts delivers nothing and says why, without the text.
  EXPECT_TRUE(Deliver({{"Tovenkit", "OnPickContactFinished", R"({"name":{"first":"Ana"}})"},
                       {"Tovenkit", "OnPickContactFinished", "Ana 0917"}})
                  .empty());
  auto warnings = Warnings();
  // Two in total, so the seven messages of the first delivery raised none.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(
      warnings[0],
      "Tovenkit.OnPickContactFinished: the value of \"name\" is an object, not a text; no contact delivered");
  EXPECT_EQ(warnings[1].find("Ana 0917"), std::string::npos);
}

TEST_F(NativeRoadTest, PickedImagesArriveAsTexturesAndBadOnesWarn) {
  Tovenkit::Instance();
  auto pngs = testing::PythonPngs();
  ASSERT_FALSE(pngs.empty());
  testing::WriteFile(env.dir / "picked.png", pngs[0].file);
  // Half the file still exists and starts like a PNG, so this path fails in decoding, whereas
  // missing.png has nothing to read.
  testing::WriteFile(env.dir / "corrupt.png", pngs[0].file.substr(0, pngs[0].file.size() / 2));
  EXPECT_EQ(Deliver({{"Tovenkit", "OnPickImage", "Cancelled"},
                     {"Tovenkit", "OnPickImage", (env.dir / "missing.png").string()},
                     {"Tovenkit", "OnCameraFinished", (env.dir / "corrupt.png").string()},
                     {"Tovenkit", "OnPickImage", (env.dir / "picked.png").string()}}),
            (std::vector<std::string>{"native OnImagePicked texture " + std::to_string(pngs[0].width) + "x" +
                                      std::to_string(pngs[0].height)}));
  // One each for the missing and the corrupt file; cancelling is a normal outcome and stays
  // silent.
  EXPECT_EQ(Warnings().size(), 2u);
}

// "Twice" was registered under two names, so one message yields two events, first and then second,
// each with the JSON unchanged. A method nobody registered and a message without "Method" both
// deliver nothing and raise no warning.
TEST_F(NativeRoadTest, SDKMgrRoutesByMethodInRegistrationOrderAndKeepsOnlyTextPairs) {
  SDKMgr::Instance();
  EXPECT_EQ(Deliver({{"SDKMgr", "AndroidNotifyHandle", R"({"Method":"Twice","x":[1,2]})"},
                     {"SDKMgr", "AndroidNotifyHandle", R"({"Method":"Nobody"})"},
                     {"SDKMgr", "AndroidNotifyHandle", R"({"NoMethod":"Twice"})"},
                     {"SDKMgr", "AndroidNotifyHandle", R"(not json {"token":"s3cret"})"},
                     {"SDKMgr", "Save2PlayerPrefs", R"({"":"empty key","a":"1","n":null,"b":2.50,"c":true})"},
                     {"SDKMgr", "Save2PlayerPrefs", "null"},
                     {"SDKMgr", "Save2PlayerPrefs", R"({"d":{"nested":1}})"}}),
            (std::vector<std::string>{R"(native first {"Method":"Twice","x":[1,2]})",
                                      R"(native second {"Method":"Twice","x":[1,2]})"}));
  EXPECT_EQ(PersistentDataMgr::GetString("a"), "1");
  // The number keeps its spelling from the message; a round trip through a double would give
  // "2.5".
  EXPECT_EQ(PersistentDataMgr::GetString("b"), "2.50");
  EXPECT_EQ(PersistentDataMgr::GetString("c"), "true");
  // Null values and empty keys are skipped one by one: "a", "b" and "c" from the same message were
  // still stored.
  EXPECT_FALSE(PersistentDataMgr::HasKey("n"));
  EXPECT_FALSE(PersistentDataMgr::HasKey(""));
  EXPECT_FALSE(PersistentDataMgr::HasKey("d"));
  auto warnings = Warnings();
  ASSERT_EQ(warnings.size(), 2u);
  // In "not json" the "n" could begin null, so parsing gives up at the "o", byte 2. The warning
  // gives the position and leaves out the message, which holds a token.
  EXPECT_EQ(warnings[0],
            "SDKMgr.AndroidNotifyHandle: the message is not valid JSON (parsing stopped at byte 2); nothing "
            "delivered");
  EXPECT_EQ(warnings[1],
            "SDKMgr.Save2PlayerPrefs: the value of \"d\" is an object, not a text; nothing stored");
}

// A Lua table has no dependable key order, so the text is put in a fixed one to be comparable.
// After Method, byte order places upper case before lower: "B" (0x42), then "a" (0x61), "f" and
// "z".
TEST_F(NativeRoadTest, CallBackToLuaFromScriptsPutsMethodFirstThenKeysInByteOrder) {
  // RunLua does not go through Deliver, so the journal is emptied and filtered by hand here.
  journal = {};
  RunLua(R"(NativeUtils.CallBackToLua({ z = "last", Method = "onAdJustDeepLink", B = 2, a = true, f = 0.5 })
            NativeUtils.CallBackToLua({ group = "slots" })
            NativeUtils.CallBackToLua(nil))");
  Frames(1);
  std::vector<std::string> native;
  for (const auto& e : journal.events)
    if (e.rfind("script native", 0) == 0) native.push_back(e.substr(7));
  EXPECT_EQ(
      native,
      (std::vector<std::string>{
          R"(native onAdJustDeepLink {"Method":"onAdJustDeepLink","B":2,"a":true,"f":0.5,"z":"last"})"}));
  // In call order: the table with just "group" has no Method to route by, and nil gives no
  // arguments at all.
  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{"当前回调参数中找不到NativeEventConst.EVENT_ID_KEY， 回调失败！",
                                      "Arguments or SDKMgr.Instance is null, callback failed!"}));
}

TEST_F(NativeRoadTest, MessagesBeforeSDKMgrExistsAreLostAndEventsAfterTheModulesGoWarn) {
  engine::Destroy(SDKMgr::Instance()->gameObject());  // the scripts' registrations made one
  Frames(1);
  // The message is not kept for a later SDKMgr; it is dropped, and the bridge logs the error
  // checked below.
  EXPECT_TRUE(Deliver({{"SDKMgr", "AndroidNotifyHandle", R"({"Method":"Twice"})"}}).empty());
  EXPECT_EQ(
      Errors(),
      (std::vector<std::string>{"Message AndroidNotifyHandle to 'SDKMgr': no active object of that name"}));
  // With the modules gone there is no script to reach, so the event ends as a warning carrying its
  // text. Method stays readable while the token's value is masked as "***". PlatformEnv::Raised()
  // relies on this same wording, including the trailing space.
  TablaClient::Instance()->RemoveAllModules();
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string("Twice")}, {"token", std::string("t0k3n")}});
  EXPECT_EQ(
      Warnings(),
      (std::vector<std::string>{
          R"(AndroidNotifyHandle :: not intit SDKMoudle ? notifyInfo = {"Method":"Twice","token":"***"} )"}));
}

TEST_F(NativeRoadTest, SDKMgrAndTovenkitAreMadeAnewAfterASceneLoad) {
  SDKMgr::Instance();
  Tovenkit* kit = Tovenkit::Instance();
  EXPECT_EQ(Tovenkit::Instance(), kit);
  // A second Tovenkit destroys its own object.
  engine::GameObject* twin = engine::GameObject::Create("Twin");
  twin->AddComponent<Tovenkit>();
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("Twin"), nullptr);
  // The root carries the modules, and with them the registrations that the last delivery depends
  // on.
  TablaClient::Instance()->gameObject()->MarkSurvivesSceneLoad();  // the host's root stays, as in the app
  // Any scene name loads as an empty scene, so objects not marked to survive are gone afterwards.
  world->scenes().SetSource(
      [](std::string_view) { return std::optional<std::string>(R"({"objects": []})"); });
  world->scenes().LoadNow("Next");
  Frames(1);
  // Current() just looks, whereas Instance() would create the object and hide that it had gone.
  EXPECT_EQ(SDKMgr::Current(), nullptr);
  EXPECT_EQ(Tovenkit::Current(), nullptr);
  // The registrations live in the native module; a message needs the objects made anew.
  EXPECT_TRUE(Deliver({{"Tovenkit", "OnDialogPress", "Yes"}}).empty());
  // Main is not run again, so the event arriving below shows that its registration outlived both
  // objects.
  SDKMgr::Instance();
  Tovenkit::Instance();
  EXPECT_EQ(Deliver({{"Tovenkit", "OnDialogPress", "Yes"}}),
            (std::vector<std::string>{R"(native OnDialogPress {"Method":"OnDialogPress","res":true})"}));
}

TEST_F(NativeRoadTest, AJavaThrowReachesTheScriptWithItsClassAndMessage) {
  engine::java::Fixture::Global().AddRule(
      engine::java::Fixture::ParseRule({{"class", "com.nimbrel.tovenkit.TovenkitCtr"},
                                        {"method", "getContact"},
                                        {"throw", "java.lang.SecurityException: denied"}}));
  // Taken before the call, so that the comparison afterwards shows the throw left no Java handle
  // open.
  const int before = engine::java::Bridge::Get().OpenHandles();
  RunLua(R"(local ok, err = pcall(NativeUtils.GetContact)
            Logger.Infor("script caught " .. tostring(ok) .. " " .. tostring(err)))");
  EXPECT_EQ(engine::java::Bridge::Get().OpenHandles(), before);
  // Stays false if the script's line never appears, so a missing line fails the test just as a
  // wrong message does. The prefix "caught false" also requires that pcall itself reported the
  // failure.
  bool caught = false;
  for (const auto& e : journal.events)
    if (e.rfind("script caught false", 0) == 0)
      caught = e.find("java.lang.SecurityException: denied") != std::string::npos;
  EXPECT_TRUE(caught);
}

}  // namespace
}  // namespace tabla
