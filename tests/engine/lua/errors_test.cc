// Errors crossing both ways, calls from C++ into Lua, and coroutines held by C++.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/log.h"
#include "support/lua_test_util.h"

namespace {

using engine::lua::Binder;
using engine::lua::Error;
using engine::lua::Function;
using engine::lua::State;
using engine::lua::Thread;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;

class Sprite : public engine::Object {
 public:
  std::string_view type_name() const override { return "Sprite"; }
};

// Functions for scripts to call, which leave by a standard exception, by a thrown int, by a Lua
// error, or by calling back into Lua.
struct Host {
  static void Fail(std::string what) { throw std::runtime_error(what); }
  static void FailStrangely() { throw 42; }
  // A Lua error raised inside host code unwinds as a foreign exception through the thunk.
  static void RaiseLuaError() {
    lua_pushstring(current->L(), "raised inside host code");
    lua_error(current->L());
  }
  // Re-enters the state that is already running the caller, so the stack goes from Lua to C++ and
  // back to Lua.
  static int CallBack(std::string name) { return State::From(current->L())->Call<int>(name); }
  // The static functions have no other way to reach the state. The fixture sets this before
  // binding and clears it on destruction, so it is valid only while a LuaErrorsTest exists.
  static inline State* current = nullptr;
};

class LuaErrorsTest : public ::testing::Test {
 protected:
  LuaErrorsTest() {
    Host::current = &state;
    Binder bind(state);
    bind.Class<Host>("Host")
        .StaticMethod<&Host::Fail>("Fail")
        .StaticMethod<&Host::FailStrangely>("FailStrangely")
        .StaticMethod<&Host::RaiseLuaError>("RaiseLuaError")
        .StaticMethod<&Host::CallBack>("CallBack");
    bind.Class<Sprite>("Sprite");
  }
  ~LuaErrorsTest() override { Host::current = nullptr; }
  State state;
};

TEST_F(LuaErrorsTest, ALuaErrorThrowsWithMessageAndTraceback) {
  state.DoString(R"(LuaAPI = { Tcp = {} }
function LuaAPI.Tcp.OnSocket(command)
  local function inner() error("bad packet " .. command) end
  inner()
end)",
                 "@Assets/Scripts_lua/net.lua");
  try {
    state.Call("LuaAPI.Tcp.OnSocket", 60002);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.message(), "Assets/Scripts_lua/net.lua:3: bad packet 60002");
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(error.traceback().rfind("stack traceback:", 0), 0u);
    EXPECT_NE(error.traceback().find("net.lua:4"), std::string::npos) << error.traceback();
    EXPECT_NE(std::string(error.what()).find("stack traceback:"), std::string::npos);
  }
  // The throw must leave nothing behind on the Lua stack, or repeated failures would pile up
  // values.
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(LuaErrorsTest, HostExceptionsBecomeLuaErrors) {
  struct Case {
    const char* code;
    const char* message;
  };
  // The last row calls Fail from inside a Lua function, so the message gains that caller's
  // position in front of the exception text.
  const Case cases[] = {
      {"return pcall(Host.Fail, 'disk full')", "disk full"},
      {"return pcall(Host.FailStrangely)", "unknown C++ exception"},
      {"return pcall(Host.RaiseLuaError)", "raised inside host code"},
      {"return pcall(function() Host.Fail('inside') end)", "snippet:1: inside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Wrapping the code in a function lets pcall's two results come back as a tuple. The = prefix
    // makes Lua show the chunk name as it stands.
    state.DoString("function Probe() " + std::string(c.code) + " end", "=snippet");
    auto [ok, message] = state.Call<std::tuple<bool, std::string>>("Probe");
    EXPECT_FALSE(ok);
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
  // Not caught in Lua: the host caller gets it with the Lua traceback.
  try {
    state.DoString("\nHost.Fail('unhandled')", "=snippet");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.message(), "snippet:2: unhandled");
    EXPECT_NE(error.traceback().find("stack traceback:"), std::string::npos);
  }
}

TEST_F(LuaErrorsTest, ErrorsCrossNestedCalls) {
  state.DoString(R"(
    function Deep() error("deep failure") end
    function Outer() return Host.CallBack("Deep") end
    function Fine() return 5 end
  )");
  EXPECT_EQ(LuaEval<int>(state, "Host.CallBack('Fine')"), 5);
  try {
    // The error starts in Deep, leaves the inner Call as a C++ exception, becomes a Lua error
    // again on its way through Host.CallBack, and reaches this outer Call as an Error.
    state.Call("Outer");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(error.message().find("deep failure"), std::string::npos) << error.message();
  }
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(LuaErrorsTest, CallsPassMixedArgumentsAndReadResults) {
  Sprite sprite;
  state.DoString(R"(
    LuaAPI = { UI = {} }
    function LuaAPI.UI.OnEvent(id, go, x, flag, bytes, text)
      return id + x, rawequal(go, kept), flag, #bytes, bytes:byte(1) + bytes:byte(2) + bytes:byte(4), text
    end
    function Keep(o) kept = o end
  )");
  // Stores the sprite's userdata in a global, so the later call can check with rawequal that a
  // second push gives the same one.
  state.Call("Keep", &sprite);
  // The zeros show that the length travels with the data: four bytes arrive, and bytes 1, 2 and 4
  // add up to 0 + 255 + 7 = 262.
  const std::vector<std::uint8_t> bytes = {0, 255, 0, 7};
  auto [sum, same, flag, size, byte_sum, text] =
      state.Call<std::tuple<double, bool, bool, int, int, std::string>>("LuaAPI.UI.OnEvent", 3, &sprite, 0.5,
                                                                        true, bytes, std::string("a\0b", 3));
  // The id 3 plus 0.5, so the fraction is kept when an integer and a double are mixed.
  EXPECT_EQ(sum, 3.5);
  EXPECT_TRUE(same);
  EXPECT_TRUE(flag);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(byte_sum, 262);
  // The explicit length of 3 keeps the embedded null; without it the string would end after "a".
  EXPECT_EQ(text, std::string("a\0b", 3));
}

TEST_F(LuaErrorsTest, MissingFunctionsAndBadResults) {
  state.DoString("LuaAPI = { Tcp = { OnStart = function() return 'started' end }, Value = 3 }");
  struct Case {
    const char* path;
    bool exists;
  };
  // LuaAPI.Value is the number 3, so it exists but is not a function, and looking for Deeper
  // inside it must answer false rather than raise Lua's indexing error.
  const Case cases[] = {{"LuaAPI.Tcp.OnStart", true},
                        {"LuaAPI.Tcp.OnSocket", false},
                        {"LuaAPI.Value", false},
                        {"LuaAPI.Value.Deeper", false},
                        {"Nowhere.At.All", false},
                        {"print", true},
                        {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(state.HasFunction(c.path), c.exists);
    // A failed lookup gives an empty Function and does not throw, unlike calling a missing path by
    // name below.
    EXPECT_EQ(state.GetFunction(c.path).empty(), !c.exists);
  }
  EXPECT_EQ(state.GetFunction("LuaAPI.Tcp.OnStart").Call<std::string>(), "started");
  try {
    state.Call("LuaAPI.Tcp.OnSocket", 1, 2);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.message(), "function 'LuaAPI.Tcp.OnSocket' not found");
  }
  try {
    // OnStart runs and returns a string; it is the conversion of the result that fails.
    state.Call<int>("LuaAPI.Tcp.OnStart");
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.message(), "bad result #1 (integer expected, got string)");
  }
  EXPECT_EQ(lua_gettop(state.L()), 0);
}

TEST_F(LuaErrorsTest, StrictGlobalsDoNotBreakLookups) {
  // From here on, reading an undeclared global the ordinary way raises an error, so HasFunction
  // must look names up without letting that escape.
  state.DoString(R"(setmetatable(_G, { __index = function(_, k) error("undeclared " .. k) end }))");
  EXPECT_FALSE(state.HasFunction("LuaAPI.GameUpdate"));
  EXPECT_THROW(state.Call("LuaAPI.GameUpdate", 0.016, 0.016), Error);
}

TEST_F(LuaErrorsTest, CoroutinesResumeUntilTheyFinish) {
  state.DoString(R"(
    steps = {}
    function Body(a) steps[#steps + 1] = a local b = coroutine.yield() steps[#steps + 1] = b end
    function Broken() coroutine.yield() error("routine failed") end
  )");
  // The first Resume passes 1 as the parameter a. The second makes 2 the result of the yield, so
  // it lands in b and the steps read "1,2".
  Thread routine = Thread::Create(state.L(), state.GetFunction("Body"));
  EXPECT_TRUE(routine.resumable());
  EXPECT_EQ(routine.Resume(1), Thread::Status::kSuspended);
  EXPECT_EQ(routine.Resume(2), Thread::Status::kFinished);
  EXPECT_FALSE(routine.resumable());
  // Resuming a finished coroutine reports kFinished again and runs nothing, so 3 does not appear
  // in the steps.
  EXPECT_EQ(routine.Resume(3), Thread::Status::kFinished);
  EXPECT_EQ(LuaEval<std::string>(state, "table.concat(steps, ',')"), "1,2");

  Thread broken = Thread::Create(state.L(), state.GetFunction("Broken"));
  EXPECT_EQ(broken.Resume(), Thread::Status::kSuspended);
  try {
    broken.Resume();
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_NE(error.message().find("routine failed"), std::string::npos);
    EXPECT_NE(error.traceback().find("(host):4:"), std::string::npos) << error.traceback();
  }
  // A coroutine that ended in an error cannot be resumed, just like one that finished.
  EXPECT_FALSE(broken.resumable());
}

TEST(LuaRefLifetimeTest, RefsOutliveTheirState) {
  // Both are declared outside the block so that they are still held after the state inside it
  // closes.
  Function function;
  Thread thread;
  {
    State state;
    state.DoString("function F() return 1 end");
    function = state.GetFunction("F");
    thread = Thread::Create(state.L(), function);
    EXPECT_EQ(function.Call<int>(), 1);
  }
  EXPECT_FALSE(function.alive());
  // A call through a dead reference gives a zero value and does not throw; while the state was
  // open the same call returned 1.
  EXPECT_EQ(function.Call<int>(), 0);
  EXPECT_FALSE(thread.resumable());
  EXPECT_EQ(thread.Resume(), Thread::Status::kFinished);
}

}  // namespace
