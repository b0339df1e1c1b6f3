// The platform services as the scripts reach them, through real LuaJIT in a running host: names
// letter for letter, the overloads, and Java exceptions reaching the calling script.
#include <gtest/gtest.h>

#include "core/lua/lua_bindings.h"
#include "core/lua/lua_module.h"
#include "engine/java/bridge.h"
#include "platform/lua/bind_platform.h"
#include "platform/platform_setup.h"
#include "platform/sdk/firebase_utils.h"
#include "platform/services/vibrations.h"
#include "support/host_fixture.h"
#include "support/sim_platform.h"

namespace tabla {
namespace {

// Runs snippets in the host's own Lua state and compares what they leave in `out`, or the Java
// calls they caused, with the expected values.
class ServicesScriptTest : public testing::HostFixture {
 protected:
  // The order matters: types and bindings are registered before StartRoot() brings up the scripts,
  // and Lua() can look up the running module once "script OnStart" has been seen.
  void SetUp() override {
    HostFixture::SetUp();
    RegisterPlatformTypes();
    LuaBindings::Add(&BindPlatform);
    // The UI layer binds Color in the host; the icon colour needs it here.
    LuaBindings::Add([](engine::lua::State& state) {
      // Just the alpha field is bound, because the snippets read nothing else of a colour.
      engine::lua::Binder(state).Class<engine::Color>("Color").Field<&engine::Color::a>("a");
    });
    StartRoot();
    ASSERT_TRUE(RunUntilEvent("script OnStart"));
    engine::Application::Configure({env.app(), env.data(), env.cache()}, engine::Platform::Android);
    testing::ResetSimulatedPlatform();
    // Captured() is what the tests read back, so capturing must be on before the first snippet
    // runs.
    engine::java::Journal::Global().SetCapture(true);
  }
  void TearDown() override {
    // This flag is static and one test sets it to true, so it is put back for the tests that
    // follow.
    FirebaseUtils::isSuccess = false;
    testing::ResetSimulatedPlatform();
    HostFixture::TearDown();
  }
  // Runs `code`, which sets the global `out`; gives its value as text.
  std::string Lua(const std::string& code) {
    engine::lua::State* lua = TablaClient::Instance()->FindModule<LuaModule>("LuaModule")->lua();
    // `out` is cleared first so that a snippet that sets nothing gives "nil" and not the value of
    // an earlier one. The result goes through tostring, so numbers and booleans are compared as
    // text too.
    lua->DoString("out = nil\n" + code + "\nfunction __out() return tostring(out) end", "=test");
    return lua->Call<std::string>("__out");
  }
  // Keeps the captured entries of kind "static" in journal order; other kinds of entry are left
  // out, so counting the result counts static Java calls.
  std::vector<nlohmann::ordered_json> Static() {
    std::vector<nlohmann::ordered_json> out;
    for (auto& e : engine::java::Journal::Global().Captured())
      if (e["kind"] == "static") out.push_back(e);
    return out;
  }
};

TEST_F(ServicesScriptTest, PurchasesAreOneStaticJavaCallEach) {
  struct Case {
    const char* lua;
    const char* method;
    std::vector<std::string> args;
  };
  // IAPInit without a key still sends two arguments, the second one empty. The token given to
  // ConsumeProduct shows up in the journal as "***".
  const Case cases[] = {
      {R"(IAPManager.Instance:IAPInit('["coins_100"]'))", "initIAP", {R"(["coins_100"])", ""}},
      {R"(IAPManager.Instance:IAPInit('["coins_100"]', 'PUBLICKEY'))", "initIAP", {R"(["coins_100"])", "PUBLICKEY"}},
      {R"(IAPManager.Instance:IAPPay('{"productId":"coins_100"}'))", "initiatePurchaseFlow", {R"({"productId":"coins_100"})"}},
      {R"(IAPManager.Instance:ConsumeProduct('{"token":"t"}'))", "consumeProduct", {R"({"token":"***"})"}},
      {"IAPManager.Instance:QueryPurchases()", "queryPurchases", {}},
      {"IAPManager.Instance:RefreshLocalPurchases()", "refreshLocalPurchases", {}},
  };
  for (const auto& c : cases) {
    // Without this the entries of earlier rows would still be there and the count of exactly one
    // would fail from the second row on.
    engine::java::Journal::Global().ClearCaptured();
    Lua(c.lua);
    auto calls = Static();
    ASSERT_EQ(calls.size(), 1u) << c.lua;
    EXPECT_EQ(calls[0]["class"], "com.google.pay.util.GoogleIAPUtils");
    EXPECT_EQ(calls[0]["method"], c.method);
    std::vector<std::string> args;
    for (auto& a : calls[0]["args"]) args.push_back(a["value"]);
    EXPECT_EQ(args, c.args) << c.lua;
  }
  engine::java::Journal::Global().ClearCaptured();
  // IAPVivoPay is callable but makes no static Java call, and IAPList gives an empty table, hence
  // the length "0".
  EXPECT_EQ(Lua("IAPManager.Instance:IAPVivoPay('x'); out = #IAPManager.Instance:IAPList()"), "0");
  EXPECT_TRUE(Static().empty());
  EXPECT_EQ(Lua("out = IAPManager.Instance == IAPManager.Instance"), "true");
  // Java handles opened by the calls above must all have been released by now.
  EXPECT_EQ(engine::java::Bridge::Get().OpenHandles(), 0);
}

TEST_F(ServicesScriptTest, AJavaExceptionReachesTheCallingScript) {
  engine::java::Rule rule;
  rule.class_name = "com.google.pay.util.GoogleIAPUtils";
  rule.method = "initiatePurchaseFlow";
  rule.throw_text = "java.lang.IllegalStateException: billing is not ready";
  engine::java::Fixture::Global().AddRule(rule);
  // pcall turns the Java exception into false plus an error value, whose text must still contain
  // the original message. If it did not, match would give nil and the concatenation itself would
  // fail.
  EXPECT_EQ(Lua("local ok, e = pcall(function() IAPManager.Instance:IAPPay('{}') end)\n"
                "out = tostring(ok) .. ' ' .. tostring(e):match('billing is not ready')"),
            "false billing is not ready");
  // The handles must be released on the throwing path as well.
  EXPECT_EQ(engine::java::Bridge::Get().OpenHandles(), 0);
}

// 3 goes out as a long and 2.5 as a double. 3000000000 is integral too, but it is above
// 2147483647, the largest 32-bit integer, so it takes the double overload.
TEST_F(ServicesScriptTest, AnIntegralNumberTakesTheIntegerOverload) {
  FirebaseUtils::isSuccess = true;
  Lua(R"(FirebaseUtils.FirebaseLogEvent("lvl", "level", 3)
FirebaseUtils.FirebaseLogEvent("lvl", "level", 2.5)
FirebaseUtils.FirebaseLogEvent("lvl", "level", "three")
FirebaseUtils.FirebaseLogEvent("lvl", "level", 3000000000))");
  std::vector<std::string> types;
  // The type sits deep in the entry: second argument, its first key-value pair, and the value half
  // of that pair.
  for (auto& e : engine::java::Journal::Global().Captured())
    if (e["method"] == "LogEvent") types.push_back(e["args"][1]["value"][0][1]["type"]);
  EXPECT_EQ(types, (std::vector<std::string>{"long", "double", "String", "double"}));
}

// Scripts look names up as strings at run time, so a corrected spelling on the C++ side would turn
// up as nil. The odd names here must therefore stay exactly as they are.
TEST_F(ServicesScriptTest, TheScriptsFindEveryNameAsSpelled) {
  EXPECT_EQ(Lua("KestroGPSServer.Instance.gps_info = 'x'; out = KestroGPSServer.Instance.gps_info .. "
                "tostring(KestroGPSServer.Instance.firstWakeUp)"),
            "xfalse");
  // The token is still empty, so "a" is followed directly by two "false" flags and the type name.
  EXPECT_EQ(Lua("local m = FirebaseMessageUtil.Instance; m.fcmAppid = 'a'; out = m.fcmAppid .. m.fcmToken .. "
                "tostring(m.isSuccess) .. tostring(FirebaseUtils.isSuccess) .. type(FirebaseUtils.FirebaseSubrise)"),
            "afalsefalsefunction");
  EXPECT_EQ(Lua("out = type(Lumeno.Rumtime.LumenoAnalyse.LumenoAnalyseSystem.RetryReportCachedEvents)"), "function");
  // The texture doubles as its own icon: at 64x48 it covers the whole area, so the centre (32, 24)
  // is inside with alpha 1. With a border of 2, column 1 is border. The width goes back to 0
  // because Instance is shared with later snippets.
  EXPECT_EQ(Lua("local z = ZxingTools.Instance; z.BorderWidth = 2; local t = z:CreateTexture2D(64, 48, nil, 'x'); "
                "local inside, c = z:IsIconArea(32, 24, 64, 48, t); out = t.width .. 'x' .. t.height .. ' ' .. "
                "tostring(inside) .. c.a .. ' ' .. tostring(z:IsBorderArea(1, 10, 64, 48)); z.BorderWidth = 0"),
            "64x48 true1 true");
  EXPECT_EQ(Lua("out = tostring(AppleToolkit.IsSupportSignIn()) .. ' ' .. "
                "tostring(ZxingTools.Instance:CreateSprite(40, 40, nil, 'y').texture.width)"),
            "false 40");
  // Empty content raises an error; select(2, ...) picks the message out of pcall's results.
  EXPECT_EQ(Lua("out = select(2, pcall(function() ZxingTools.Instance:CreateTexture2D(10, 10, nil, '') end)):match('empty')"),
            "empty");
  // Both argument orders of FacebookLogAppEvent must be accepted without an error. The misspelled
  // video name must be nil while the other one is a function.
  EXPECT_EQ(Lua("local k = FBToolKit.Instance; k:FacebookLogAppEvent(3, 'gold'); k:FacebookLogAppEvent('win', 1.5, ''); "
                "k:FacebookShareWithFriends('t', 'm', '', '', ''); out = tostring(FBToolKit.facebookInitint) .. "
                "type(k.fecebookVideoShare) .. type(k.FacebookVideoShare)"),
            "falsenilfunction");
  // Find takes the name of the game object, so the component is put on one named "Haptics" first.
  // The property has non-ASCII letters in its name, which LuaJIT accepts in identifiers. An
  // unknown name gives nil.
  engine::World::Require().CreateGameObject("Haptics")->AddComponent<VibrationsEffectShowLua>();
  EXPECT_EQ(Lua("local v = VibrationsEffectShowLua.Find('Haptics'); local before = v.HapticClip资源路径; "
                "v.HapticClip资源路径 = 'Other/'; out = before .. ' ' .. v.HapticClip资源路径 .. ' ' .. "
                "tostring(VibrationsEffectShowLua.Find('nothing'))"),
            "Assets/ThirdParty/LumenoVibrations/List/ Other/ nil");
}

}  // namespace
}  // namespace tabla
