// Delegates crossing between C++ and Lua.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/lua_test_util.h"

namespace {

using engine::Delegate;
using engine::lua::Binder;
using engine::lua::State;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;

using Notify = Delegate<void(std::string, int)>;

// The members are static, so listeners left in them would carry over from one test to the next
// unless the fixture resets them.
struct Events {
  static inline Notify notify;
  static inline Delegate<int(int)> transform;
  static inline std::function<void(std::string)> callback;
  static void SetCallback(std::function<void(std::string)> f) { callback = std::move(f); }
};

// Gives the tests a delegate that lives in an object instance, next to the static ones in Events.
class Panel : public engine::Object {
 public:
  std::string_view type_name() const override { return "Panel"; }
  Delegate<void(Panel*)> on_click;
};

// HostListener is a plain function with no captures, so it reaches the running test through this
// pointer. It is null outside a fixture's lifetime, and HostListener dereferences it unchecked.
std::vector<std::string>* heard = nullptr;
void HostListener(std::string id, int value) {
  heard->push_back("host " + id + " " + std::to_string(value));
}

class DelegateBindingTest : public ::testing::Test {
 protected:
  DelegateBindingTest() {
    heard = &host_heard;
    Events::notify.Clear();
    Events::transform.Clear();
    Binder bind(state);
    bind.Class<Events>("Events")
        .StaticField<&Events::notify>("notify")
        .StaticField<&Events::transform>("transform")
        .StaticMethod<&Events::SetCallback>("SetCallback");
    bind.Class<Panel>("UI.Panel").Field<&Panel::on_click>("onClick");
    // Scripts call this name with a function to get a delegate value, as the last row of the first
    // test does.
    bind.DelegateType<void(std::string, int)>("CorvanaDelegates.ObjectDelegate");
    state.DoString(R"(
      log = {}
      function a(id, v) log[#log + 1] = "a " .. id .. " " .. v end
      function b(id, v) log[#log + 1] = "b " .. id .. " " .. v end
      function Log() return table.concat(log, ",") end
    )");
  }
  // This body runs before the members are destroyed, so the statics let go of their Lua functions
  // while the state is still open.
  ~DelegateBindingTest() override {
    Events::notify.Clear();
    Events::transform.Clear();
    Events::callback = nullptr;
    heard = nullptr;
  }

  // Reads the Lua table and then empties it, so a check sees just the calls made since the
  // previous one.
  std::string Log() {
    std::string log = state.Call<std::string>("Log");
    state.DoString("log = {}");
    return log;
  }

  std::vector<std::string> host_heard;
  State state;
};

TEST_F(DelegateBindingTest, ScriptsAddRemoveSetAndClearListeners) {
  struct Case {
    const char* code;
    std::string calls;
  };
  // The rows build on one another. After the second row the list is a, b, a; subtracting a takes
  // the last one and leaves a, b, the next subtraction leaves b, and a further one finds nothing
  // and changes nothing.
  const Case cases[] = {
      {"Events.notify = Events.notify + a", "a x 1"},
      {"Events.notify = Events.notify + b + a", "a x 1,b x 1,a x 1"},
      {"Events.notify = Events.notify - a", "a x 1,b x 1"},
      {"Events.notify = Events.notify - a", "b x 1"},
      {"Events.notify = Events.notify - a", "b x 1"},
      {"Events.notify = a", "a x 1"},
      {"Events.notify = b + Events.notify", "b x 1,a x 1"},
      {"Events.notify = nil", ""},
      {"Events.notify = CorvanaDelegates.ObjectDelegate(b)", "b x 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    state.DoString(c.code);
    Events::notify("x", 1);
    EXPECT_EQ(Log(), c.calls);
  }
  // The length operator counts listeners, and the last row left just b.
  EXPECT_EQ(LuaEval<int>(state, "#Events.notify"), 1);
}

TEST_F(DelegateBindingTest, HostAndScriptListenersShareOneList) {
  Events::notify += &HostListener;
  // The script reads the delegate, adds to it and assigns the result back, so HostListener has to
  // survive the round trip through Lua.
  state.DoString("Events.notify = Events.notify + a");
  Events::notify("y", 2);
  EXPECT_EQ(Log(), "a y 2");
  EXPECT_EQ(host_heard, std::vector<std::string>{"host y 2"});
  // Calling the delegate value from Lua runs every listener too.
  state.DoString("Events.notify('z', 3)");
  EXPECT_EQ(Log(), "a z 3");
  EXPECT_EQ(host_heard.back(), "host z 3");
  // Removal by function address still finds the listener after the script has reassigned the
  // delegate.
  EXPECT_TRUE(Events::notify.Remove(&HostListener));
  Events::notify("w", 4);
  // Still the two entries from the y and z calls; w reached only the Lua listener.
  EXPECT_EQ(host_heard.size(), 2u);
  EXPECT_EQ(Log(), "a w 4");
}

TEST_F(DelegateBindingTest, ResultsAndInstanceFields) {
  state.DoString("Events.transform = function(v) return v * 3 end");
  EXPECT_EQ(Events::transform(5), 15);
  EXPECT_EQ(LuaEval<int>(state, "Events.transform(2)"), 6);

  Panel panel;
  state.DoString("function Hook(p) p.onClick = p.onClick + function(who) clicked = who end end");
  state.Call("Hook", &panel);
  panel.on_click(&panel);
  // Comparing instance ids shows that the listener was handed this very panel.
  EXPECT_EQ(LuaEval<int>(state, "clicked:GetInstanceID()"), panel.instance_id());
}

TEST_F(DelegateBindingTest, CallbacksFromFunctions) {
  state.DoString("Events.SetCallback(function(text) got = text end)");
  ASSERT_TRUE(Events::callback);
  // The literal becomes a std::string through a char pointer, which stops at the null character,
  // so Lua receives just "hello".
  Events::callback("hello\0there");
  EXPECT_EQ(LuaEval<std::string>(state, "got"), "hello");
  // A value that is not a function is refused when it is passed, not later when the callback runs.
  EXPECT_NE(LuaErrorOf(state, "Events.SetCallback(5)").find("function expected"), std::string::npos);
}

TEST_F(DelegateBindingTest, ALuaErrorInAListenerReachesTheInvoker) {
  state.DoString(R"(
    function failing_listener(id) error("listener broke on " .. id) end
    Events.notify = Events.notify + failing_listener + a
  )");
  try {
    Events::notify("q", 1);
    FAIL() << "no error";
  } catch (const engine::lua::Error& error) {
    EXPECT_NE(error.message().find("listener broke on q"), std::string::npos);
    EXPECT_NE(error.traceback().find("(host):2:"), std::string::npos) << error.traceback();
  }
  // Listener a comes after the failing one and was not reached.
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST(DelegateLifetimeTest, ListenersOfAClosedStateDoNothing) {
  Delegate<int(int)> survivor;
  Panel panel;
  std::function<void(std::string)> callback;
  {
    State state;
    Binder bind(state);
    bind.Class<Events>("Events").StaticField<&Events::transform>("transform");
    bind.Class<Panel>("Panel").Field<&Panel::on_click>("onClick");
    state.DoString("Events.transform = function(v) return v + 1 end");
    state.DoString("function Hook(p) p.onClick = function() end end");
    state.Call("Hook", &panel);
    // Leaves a Lua global holding the delegate when the state closes.
    state.DoString("keep = Events.transform");
    // This copy refers to a Lua function and outlives the state that owns it.
    survivor = Events::transform;
    EXPECT_EQ(survivor(1), 2);
  }
  // With the state gone the listener yields a zero result instead of throwing; before the close
  // the same call gave 1 + 1 = 2.
  EXPECT_EQ(survivor(1), 0);
  EXPECT_EQ(Events::transform(1), 0);
  // There is no result to compare here; the call only has to return.
  panel.on_click(&panel);
  // Dropping listeners must also work once their state is closed.
  survivor.Clear();
  Events::transform.Clear();
}

}  // namespace
