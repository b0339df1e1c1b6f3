// The Lua host: where chunks come from, the routing of host events to the "LuaAPI" functions, the
// scripts' view of the core's classes, and a module released and made again.
#include <gtest/gtest.h>

#include <ostream>

#include "core/app/core_component_types.h"
#include "core/links/content_links.h"
#include "core/links/net_links.h"
#include "core/links/ui_links.h"
#include "core/lua/lua_game_object_bridge.h"
#include "core/lua/lua_module.h"
#include "core/modules/guesture_check.h"
#include "core/modules/input_module.h"
#include "core/modules/native_module.h"
#include "engine/scene/template.h"
#include "support/host_fixture.h"
#include "support/lua_test_util.h"

namespace tabla {
namespace {

using testing::LuaEval;

// Every test here begins with the scripts running and an empty journal, so whatever the journal
// holds at the end was caused by the test itself.
class LuaHostTest : public testing::HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    auto& a = package->assets;
    // Two folders hold a shared.lua with different results, so the value that require returns
    // tells which folder was searched first.
    a["Assets/Scripts_lua/shared.lua"] = "return 'game'";
    a["Assets/Slots/shared.lua"] = "return 'slots'";
    a["Assets/Slots/reels.lua"] = "return 'slots reels'";
    a["Assets/Scripts_lua/game/util.lua"] = "return 'game util'";
    a["Assets/SaBong/Scripts_lua/fight.lua"] = "return 'fight'";
    a["Assets/Binding/Lua/event.lua"] = "return 'binding event'";
    // The counter lives in a global, so it counts how often the chunk really runs within one Lua
    // state.
    a["Assets/Scripts_lua/counter.lua"] = "runs = (runs or 0) + 1 return runs";
    StartRoot();
    // The journal may only be emptied once the scripts have started; otherwise start-up lines
    // would still arrive and break the exact comparisons in the tests.
    ASSERT_TRUE(RunUntilEvent("script OnStart"));
    journal = {};
  }
  // Looks the module up through the current root on each call instead of keeping a pointer.
  // State() dereferences the result, so both need a live root with "LuaModule" still registered.
  LuaModule* Lua() const { return TablaClient::Instance()->FindModule<LuaModule>("LuaModule"); }
  engine::lua::State& State() const { return *Lua()->lua(); }
};

struct LoadCase {
  const char* name;
  // Lua source that must yield a string, which is why the table wraps nil and numbers in tostring.
  const char* expression;
  const char* result;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class LoaderTest : public LuaHostTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoaderTest, FindsChunksInThePackageByFolderOrder) {
  const LoadCase& c = GetParam();
  EXPECT_EQ(LuaEval<std::string>(State(), c.expression), c.result);
}

// In the counter case the first dofile returns 1 and the second 2, giving "12": both spellings
// find the same file, and dofile runs it each time where require would cache it. In the missing
// module case, select(2, ...) picks the error text of pcall, and the match succeeds only if that
// text names the module.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderTest,
    ::testing::Values(
        LoadCase{"TheGameFolderComesBeforeTheSlotsFolder", "require('shared')", "game"},
        LoadCase{"LaterFoldersAreSearched", "require('reels') .. '|' .. require('fight')",
                 "slots reels|fight"},
        LoadCase{"TheBindingLayersFolderIsSecond", "require('event')", "binding event"},
        LoadCase{"ModuleDotsBecomeFolders", "require('game.util')", "game util"},
        LoadCase{"AChunkByFileNameWithOrWithoutItsEnding",
                 "tostring(dofile('counter.lua')) .. tostring(dofile('counter'))", "12"},
        LoadCase{
            "NothingOutsideThePackage",
            "tostring(loadfile('/etc/hostname')) .. '|' .. tostring(loadfile('../Assets/Scripts_lua/shared'))"
            " .. '|' .. tostring(package.loadlib)",
            "nil|nil|nil"},
        LoadCase{"AMissingModuleFails", "select(2, pcall(require, 'nope')):match('nope') or 'no error'",
                 "nope"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaHostTest, TheSearchListHoldsTheFourFoldersOnce) {
  Lua()->InitLuaPath();  // adding them again changes nothing
  // The order is part of the contract, since the first pattern with a matching file wins. The
  // question mark stands for the module name with dots turned into slashes: "game.util" becomes
  // Assets/Scripts_lua/game/util.lua.
  EXPECT_EQ(State().loader().patterns(),
            (std::vector<std::string>{"Assets/Scripts_lua/?.lua", "Assets/Binding/Lua/?.lua",
                                      "Assets/Slots/?.lua", "Assets/SaBong/Scripts_lua/?.lua"}));
}

// Host events and the script function each reaches.
struct RouteCase {
  const char* name;
  // Receives the running test because the package notice has to be fired on that test's own fake
  // package; the other sources are reached without it.
  std::function<void(LuaHostTest&)> fire;
  const char* line;  // the journalled script line
};

void PrintTo(const RouteCase& c, std::ostream* os) {
  *os << c.name;
}

// The public using-declaration lets the lambdas in the table, which are not members, name the
// package through a RouteTest.
class RouteTest : public LuaHostTest, public ::testing::WithParamInterface<RouteCase> {
 public:
  using LuaHostTest::package;
};

TEST_P(RouteTest, EachSourceReachesItsLuaApiFunction) {
  const RouteCase& c = GetParam();
  c.fire(*this);
  // Compares the whole journal, so an event delivered twice or to a second function fails too. No
  // frame runs after the event is fired, so delivery has to be immediate.
  EXPECT_EQ(journal.events, std::vector<std::string>{c.line});
}

INSTANTIATE_TEST_SUITE_P(
    Table, RouteTest,
    ::testing::Values(
        RouteCase{"NativeText",
                  [](auto&) { NativeModule::StringCallBack.Invoke("7", R"({"Method":"OnPay"})"); },
                  R"(script Native.OnNotify 7 {"Method":"OnPay"})"},
        RouteCase{"NativeNothing", [](auto&) { NativeModule::NullCallBack.Invoke("k"); },
                  "script Native.OnNotify k nil"},
        RouteCase{"NativeFloat", [](auto&) { NativeModule::FloatCallBack.Invoke("ax", 0.5f); },
                  "script Native.OnNotify ax 0.5"},
        RouteCase{"NativeObject", [](auto&) { NativeModule::ObjectNotify.Invoke("v", ScriptValue(3)); },
                  "script Native.OnNotify v 3"},
        RouteCase{"GesturePress", [](auto&) { GuestureCheck::OnPress(nullptr, true); },
                  "script UI.OnNotify GuestureEvent.OnPress true nil"},
        RouteCase{"GestureDragEnd", [](auto&) { GuestureCheck::OnDragEnd(nullptr); },
                  "script UI.OnNotify GuestureEvent.OnDragEnd nil nil"},
        RouteCase{"PackageNotice",
                  [](auto& t) {
                    // The cast is valid because only RouteTest's body calls fire, and it passes
                    // itself.
                    static_cast<RouteTest&>(t).package->init_call_back.Invoke("DownloadInitFinish",
                                                                              ScriptValue());
                  },
                  "script UI.OnNotify DownloadInitFinish nil nil"},
        RouteCase{"TextDownload", [](auto&) { LuaModule::HandleTextDownload("http://h/a.txt", 2, "hi"); },
                  "script OnTextDownload http://h/a.txt 2 hi"},
        RouteCase{
            "TaggedObjectBridge",
            [](auto&) {
              // The tag is part of the template, so the bridge already has its id of 42 when
              // Instantiate brings it to life.
              auto chip = engine::Template::Parse(
                  R"({"name": "Chip", "components": [{"$type": "LuaGameObjectBridge", "LuaObjectID": 42}]})",
                  "chip");
              chip->Instantiate();
            },
            "script KestroGameObjectNotify 42 Start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LuaHostTest, BridgesSpeakOnlyWhenTaggedAndAlsoWhenDestroyed) {
  auto untagged = engine::GameObject::Create("Untagged");
  untagged->AddComponent<LuaGameObjectBridge>();
  auto* tagged = engine::GameObject::Create("Tagged");
  // The object is inactive while the bridge is added, so that LuaObjectID is set before the bridge
  // starts. Activating it afterwards triggers the "Start" notice with id 5.
  tagged->SetActive(false);
  auto* bridge = tagged->AddComponent<LuaGameObjectBridge>();
  bridge->LuaObjectID = 5;
  tagged->SetActive(true);
  EXPECT_EQ(bridge->luaModule(), Lua());
  engine::Destroy(untagged);
  engine::Destroy(tagged);
  // Destroy takes effect at the end of a frame, so one has to run before the "Destroy" notice can
  // appear.
  Frames(1);
  // The filtered lines recur with a running frame, here one of 1/30 second, and say nothing about
  // the bridges. The untagged bridge must leave no line for either its start or its end.
  EXPECT_EQ(Without({"script GameUpdate 0.0333 0.0333", "TcpClient.TickClient",
                     "CorvanaHttpClient.releaseMessage"}),
            (std::vector<std::string>{"script KestroGameObjectNotify 5 Start",
                                      "script KestroGameObjectNotify 5 Destroy"}));
}

TEST_F(LuaHostTest, ScriptsReachTheCoresClasses) {
  // The listener is added with + and the sum assigned back, which keeps the listeners already
  // there. The call with "9" and "Start" must therefore reach both the script's function, giving
  // "9Start", and the host's own route, which writes the journal line checked last.
  State().DoString(R"(
    InputManager.Instance:RegisterKey("escape", "back")
    local heard = {}
    local listener = CorvanaDelegates.ObjectDelegate(function(id, msg) heard[#heard + 1] = id .. msg end)
    LuaGameObjectBridge.gameobjectNotify = LuaGameObjectBridge.gameobjectNotify + listener
    LuaGameObjectBridge.gameobjectNotify("9", "Start")
    bridge_heard = table.concat(heard)
    gesture_live = not IsNull(GuestureCheck.Instance)
  )");
  EXPECT_EQ(TablaClient::Instance()->FindModule<InputModule>("InputModule")->RegisteredIds("escape"),
            std::vector<std::string>{"back"});
  EXPECT_EQ(LuaEval<std::string>(State(), "bridge_heard"), "9Start");
  EXPECT_TRUE(LuaEval<bool>(State(), "gesture_live"));
  EXPECT_EQ(journal.events, std::vector<std::string>{"script KestroGameObjectNotify 9 Start"});
}

TEST_F(LuaHostTest, AReleasedModuleIgnoresEventsAndANewOneStartsFresh) {
  State().DoString("left_behind = true");
  TablaClient* root = TablaClient::Instance();
  root->RemoveModule("LuaModule");
  EXPECT_EQ(LuaModule::instance(), nullptr);
  // These three go through different sources, so each subscription of the released module has to
  // be gone, not just one.
  NativeModule::StringCallBack.Invoke("7", "{}");
  LuaModule::HandleTextDownload("u", 2, "t");
  GuestureCheck::OnPress(nullptr, false);
  EXPECT_TRUE(journal.events.empty());

  // Initialized directly rather than through AddModule, so the root's registry does not hold this
  // module and the test has to release it itself at the end.
  auto fresh = std::make_shared<LuaModule>();
  ASSERT_TRUE(fresh->Initialize(root));
  // The global was set in the old Lua state; in a new state it is nil, and the comparison gives
  // false.
  EXPECT_FALSE(LuaEval<bool>(*fresh->lua(), "left_behind == true"));
  NativeModule::NullCallBack.Invoke("k");
  // One "k" line, not two, shows that the released module no longer listens beside the new one.
  EXPECT_EQ(journal.events,
            (std::vector<std::string>{"LuaState start", "script Main", "script Native.OnNotify k nil"}));
  fresh->OnRelease();
}

// Parts of higher layers installed, or installed again, after the scripts started still reach them;
// the part installed before is no longer listened to.
TEST_F(LuaHostTest, PartsInstalledAfterTheScriptsStartStillReachThem) {
  GuestureCheck::Instance();
  Frames(1);  // it listens from its Start
  journal = {};
  // Holding the old package keeps it alive after the replacement, so the silence after "Stale"
  // proves that the listener was removed, not that the object had gone.
  auto old_package = package;
  auto again = std::make_shared<testing::FakePackage>(&journal);
  VersionManagerLink::Install(again);
  again->init_call_back.Invoke("DownloadInitFinish", ScriptValue());
  old_package->init_call_back.Invoke("Stale", ScriptValue());

  TcpClientLink::Install(std::make_shared<testing::FakeTcp>(&journal));
  TcpClientLink::Get().ReceiveTcpHanler.Invoke(PacketView{7, 0, "body"});

  // Hands out the address of its own member, so the notice lives exactly as long as the camera.
  // The test's shared_ptr keeps it valid for the call made after the link is cleared.
  class Camera final : public UICameraLink {
   public:
    PressNotice* onPress() override { return &press; }
    PressNotice press;
  };
  auto camera = std::make_shared<Camera>();
  UICameraLink::Install(camera);
  camera->press.Invoke(nullptr, true);
  UICameraLink::Install(nullptr);
  camera->press.Invoke(nullptr, false);

  // Neither "Stale" nor the press with false appears: both were fired on parts that had already
  // been replaced or removed.
  EXPECT_EQ(journal.events, (std::vector<std::string>{"script UI.OnNotify DownloadInitFinish nil nil",
                                                      "script OnSocket 7 0 body",
                                                      "script UI.OnNotify GuestureEvent.OnPress true nil"}));
}

}  // namespace
}  // namespace tabla
