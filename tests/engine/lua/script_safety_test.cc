// What a script cannot do to the host: exhaust memory while the host hands it values, call back into
// the host without end, swap the metatables of host objects, load bytecode made at run time, or reach
// the parts of the standard libraries that could crash the host.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "engine/base/delegate.h"
#include "engine/lua/interrupt.h"
#include "engine/scene/world.h"
#include "support/lua_test_util.h"

namespace {

using engine::lua::Binder;
using engine::lua::Error;
using engine::lua::Function;
using engine::lua::State;
using engine::lua::Thread;
using tabla::testing::LimitedAllocator;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;
using tabla::testing::LuaMemorySource;

// Tries three ways of passing a string from the host into Lua. With a 4 MiB string and a 1 MiB
// limit, copying the argument has to fail, and the failure must reach the host as a C++ Error that
// it can catch. The same call with a short string then shows that the state still works.
TEST(LuaScriptSafetyTest, RunningOutOfMemoryWhileHandingValuesToLuaIsAnError) {
  State state;
  state.DoString("received = {}; function take(s) received[#received + 1] = #s end");
  const std::string big(4 << 20, 'x');
  const std::string small = "ok";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> call;
  };
  const Case cases[] = {
      {"State::Call", [&](const std::string& s) { state.Call("take", s); }},
      {"Function::Call", [&](const std::string& s) { state.GetFunction("take").Call(s); }},
      {"Thread::Resume",
       [&](const std::string& s) { Thread::Create(state.L(), state.GetFunction("take")).Resume(s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The limiter lives only inside this block, so the short call below is made after it is
      // gone.
      LimitedAllocator allocator(state.L());
      allocator.set_limit(1 << 20);
      try {
        c.call(big);
        ADD_FAILURE() << "no error";
      } catch (const Error& error) {
        EXPECT_EQ(error.message(), "not enough memory");
      }
    }
    // A successful call must leave the Lua stack as high as it found it.
    const int top = lua_gettop(state.L());
    c.call(small);
    EXPECT_EQ(lua_gettop(state.L()), top);
  }
  // take stores the length of what it receives. Three entries of 2, the length of "ok", show that
  // each short call arrived once and that no big string got through.
  EXPECT_EQ(LuaEval<std::string>(state, "table.concat(received, ' ')"), "2 2 2");
}

struct Bus {
  // Static, so it is shared by all tests in the process and outlives each test's Lua state.
  static inline engine::Delegate<void()> ping;
  // Calls fn(n - 1): one more call from the host into Lua per level.
  static void Reenter(Function fn, int n) { fn.Call(n - 1); }
};

class LuaReentryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Binder bind(state);
    bind.DelegateType<void()>("Bus.PingHandler");
    bind.Class<Bus>("Bus").StaticField<&Bus::ping>("ping").StaticMethod<&Bus::Reenter>("Reenter");
  }
  // Runs before the fixture's members are destroyed, so a Lua listener left in the static delegate
  // is dropped while its state still exists.
  void TearDown() override { Bus::ping = nullptr; }

  State state;
};

// The listener calls the delegate it listens to, so every level goes from Lua to the host and
// back. The nesting limit has to stop this before the native stack runs out. The error then
// travels back through all those levels, and the checks below make sure that no level adds its own
// copy of the message or a traceback.
TEST_F(LuaReentryTest, ADelegateWhoseListenerCallsItEndsWithOneClearError) {
  const std::string message = LuaErrorOf(state, "Bus.ping = function() Bus.ping() end\nBus.ping()");
  const std::string limit = "nested more than 200 deep";
  ASSERT_NE(message.find(limit), std::string::npos) << message;
  // The first and last occurrence coincide only if the text appears exactly once.
  EXPECT_EQ(message.find(limit), message.rfind(limit)) << "wrapped again: " << message;
  EXPECT_EQ(message.find("stack traceback"), std::string::npos) << message;
  EXPECT_LT(message.size(), 300u) << message;
  // The state is usable afterwards.
  EXPECT_EQ(LuaEval<int>(state, "1 + 1"), 2);
}

TEST_F(LuaReentryTest, NestingIsLimitedAt200HostCalls) {
  // f(n) goes through Bus.Reenter to f(n - 1) until n is 0. f(150) therefore makes 150 host calls
  // and enters f 151 times, which is why the depth check expects levels + 1.
  state.DoString("depth = 0; function f(n) depth = depth + 1; if n > 0 then Bus.Reenter(f, n) end end");
  struct Case {
    int levels;
    bool fails;
  };
  // 190 stays just under the limit of 200 and 260 goes clearly past it; the exact boundary is not
  // pinned down.
  for (const Case c : {Case{150, false}, Case{190, false}, Case{260, true}}) {
    SCOPED_TRACE(c.levels);
    // depth is a global that keeps its value between cases, so each chunk sets it back to zero
    // first.
    const std::string message = LuaErrorOf(state, "depth = 0; f(" + std::to_string(c.levels) + ")");
    EXPECT_EQ(message.find("nested more than 200 deep") != std::string::npos, c.fails) << message;
    if (!c.fails) {
      EXPECT_EQ(LuaEval<int>(state, "depth"), c.levels + 1);
    }
  }
}

// The error is raised at n == 0, after twenty host calls, and passes through each of them on its
// way out. The comparison is exact: one position prefix from the place of the error, and nothing
// added by the crossings.
TEST_F(LuaReentryTest, AnErrorCrossingTheHostIsWrappedOnce) {
  state.DoString("function inner(n) if n == 0 then error('deep trouble') end Bus.Reenter(inner, n) end");
  const std::string message = LuaErrorOf(state, "inner(20)");
  EXPECT_EQ(message, "(host):1: deep trouble") << message;
}

// Two record classes of different sizes and two engine object classes.
struct Small {
  int value = 7;
  int Get() const { return value; }
};
// Much bigger than Small, so treating a Small as a Large would read past the end of the object.
struct Large {
  std::string text = std::string(256, 'L');
  std::string Get() const { return text; }
};
// Lamp and Door derive from engine::Object, while Small and Large are plain records, so the tag
// check is tried on both kinds of bound class.
class Lamp : public engine::Object {
 public:
  std::string_view type_name() const override { return "Lamp"; }
  int Watts() const { return 60; }
};
class Door : public engine::Object {
 public:
  std::string_view type_name() const override { return "Door"; }
  std::string Open() const { return "opened"; }
};

class LuaClassTagTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Binder bind(state);
    bind.Class<Small>("Small").Constructor<>().Method<&Small::Get>("Get");
    bind.Class<Large>("Large").Constructor<>().Method<&Large::Get>("Get");
    bind.Class<Lamp>("Lamp").Constructor<>().Method<&Lamp::Watts>("Watts");
    bind.Class<Door>("Door").Constructor<>().Method<&Door::Open>("Open");
    bind.DelegateType<void(int)>("Ping");
    // The objects are kept in globals because UseSwapped and the test scripts refer to them by
    // name.
    state.DoString(
        "small, large, lamp, door = Small(), Large(), Lamp(), Door(); ping = Ping(function(n) pinged = n "
        "end)");
  }

  // Gives the global `target` the metatable of the global `donor`, as only C code can, for the length
  // of `use`.
  std::string UseSwapped(const char* target, const char* donor, const char* use) {
    lua_State* L = state.L();
    lua_getglobal(L, target);
    EXPECT_TRUE(lua_getmetatable(L, -1));
    lua_getglobal(L, donor);
    EXPECT_TRUE(lua_getmetatable(L, -1));
    // The stack now holds the target, its own metatable, the donor and the donor's metatable, so
    // -4 is the target. The call pops the donor's metatable.
    lua_setmetatable(L, -4);
    // Drops the donor. The target's own metatable stays on top of the stack while the script runs,
    // ready to be put back.
    lua_pop(L, 1);
    const std::string message = LuaErrorOf(state, use);
    // Putting the metatable back matters beyond this call: later cases use the same globals again,
    // and the metatable also decides how the object is treated when it is collected.
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
    return message;
  }

  State state;
};

TEST_F(LuaClassTagTest, AnObjectUnderAnotherClassMetatableIsAnErrorNotAWrongCast) {
  struct Case {
    const char* target;
    const char* donor;
    const char* use;
    const char* error;
  };
  // The method found through the donor's metatable belongs to the donor's class, so the error
  // names that class as expected and the real class of the object as the one it got. For door(1)
  // the borrowed metatable makes the object callable, and the delegate call has to refuse it. A
  // delegate has no class name to report and shows up as plain userdata.
  const Case cases[] = {
      {"small", "large", "return small:Get()", "bad self for 'Large.Get' (Large expected, got Small"},
      {"large", "small", "return large:Get()", "bad self for 'Small.Get' (Small expected, got Large"},
      {"lamp", "door", "return lamp:Open()", "bad self for 'Door.Open' (Door expected, got Lamp"},
      {"door", "ping", "door(1)", "(delegate expected)"},
      {"ping", "small", "return ping:Get()", "bad self for 'Small.Get' (Small expected, got userdata"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.use);
    const std::string message = UseSwapped(c.target, c.donor, c.use);
    EXPECT_NE(message.find(c.error), std::string::npos) << message;
  }
  // 7 from Small plus 60 from Lamp: both objects work again under their own metatables.
  EXPECT_EQ(LuaEval<int>(state, "small:Get() + lamp:Watts()"), 67);
}

TEST_F(LuaClassTagTest, ScriptsCannotSwapTheMetatableOfAUserdata) {
  EXPECT_NE(LuaErrorOf(state, "debug.setmetatable(small, debug.getmetatable(large))")
                .find("the metatable of a userdata cannot be changed"),
            std::string::npos);
  // The metatable of a bound object is the class table itself, so comparing with the globals Small
  // and Lamp shows that nothing was swapped.
  EXPECT_TRUE(LuaEval<bool>(state, "debug.getmetatable(small) == Small and getmetatable(lamp) == Lamp"));
  EXPECT_EQ(LuaEval<int>(state, "small:Get()"), 7);
  // Values other than userdata keep the debug library's behaviour.
  EXPECT_EQ(LuaEval<int>(state,
                         "(function() local t = setmetatable({}, {__metatable = 'locked'}); "
                         "debug.setmetatable(t, {__index = function() return 5 end}); return t.x end)()"),
            5);
}

TEST(LuaLoadTest, RunTimeStringsLoadAsSourceTextOnly) {
  State state;
  state.DoString("f = function() return 42 end; dumped = string.dump(f)");
  struct Case {
    const char* load;
    const char* result;
  };
  // Bytecode is refused even when the caller passes mode 'b', and source text loads even with that
  // mode. With a reader function the content is known only once it has been read, so that refusal
  // comes with a different message.
  const Case cases[] = {
      {"loadstring(dumped)", "nil binary chunks cannot be loaded at run time"},
      {"load(dumped)", "nil binary chunks cannot be loaded at run time"},
      {"load(dumped, 'x', 'b')", "nil binary chunks cannot be loaded at run time"},
      {"load(function() local d = dumped; dumped = nil; return d end)",
       "nil attempt to load chunk with wrong mode"},
      {"loadstring('return 40 + 2')", "42"},
      {"load('return 40 + 2', '=text', 'b')", "42"},
      {"load(function() local s = src; src = nil; return s end)", "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.load);
    // The reader functions set src or dumped to nil to signal the end of their input, so both are
    // filled again for each case.
    state.DoString("src = 'return 42'; dumped = string.dump(f)");
    // Turns both outcomes into one string: the result of running the chunk, or 'nil ' followed by
    // the load error.
    const std::string got = LuaEval<std::string>(
        state, std::string("(function() local fn, e = ") + c.load +
                   "; if fn then return tostring(fn()) end; return 'nil ' .. tostring(e) end)()");
    // The expected text is compared as a prefix, since the error may go on after it.
    EXPECT_EQ(got.substr(0, std::string(c.result).size()), c.result) << got;
  }
}

TEST(LuaLoadTest, ChunksOfTheContentKeepTheirForm) {
  State state;
  // The same kind of string.dump output that load refuses is accepted here, because it arrives
  // through the loader's source and not from a script's string.
  const std::string bytecode =
      LuaEval<std::string>(state, "string.dump(loadstring('return { answer = 42 }'))");
  auto source = std::make_shared<LuaMemorySource>(std::map<std::string, std::string>{
      {"Assets/Scripts_lua/compiled.lua", bytecode}, {"Assets/Scripts_lua/plain.lua", "return 7"}});
  state.loader().SetSource(source);
  state.loader().AddSearchFolder("Assets/Scripts_lua");
  EXPECT_EQ(LuaEval<int>(state, "require('compiled').answer"), 42);
  // Both ways of loading content are covered, each with a file found through the search folder: 42
  // from the bytecode plus 7 from the text gives 49.
  EXPECT_EQ(LuaEval<int>(state, "dofile('compiled.lua').answer + require('plain')"), 49);
}

TEST(LuaLibrariesTest, ScriptsKeepWhatGamesUseAndLoseWhatCouldCrashTheHost) {
  // os.exit in the last case is turned into a quit request on this world, which is read at the end
  // of the test.
  engine::World world{engine::WorldOptions{.virtual_clock = true}};
  State state;
  // Gives luaf exactly one upvalue, named up, for the getupvalue case.
  state.DoString("do local up = 1; function luaf() return up end end");
  struct Case {
    const char* expression;
    const char* result;
  };
  // In the table.sort case, level 1 is the comparison function and level 2 is sort itself, a host
  // function whose locals must not be written. The setlocal case before it writes to a Lua
  // function's own local and is allowed, so x becomes 5.
  const Case cases[] = {
      // Gone.
      {"tostring(pcall(require, 'ffi'))", "false"},
      {"tostring(pcall(require, 'jit.util'))", "false"},
      {"tostring(pcall(require, 'jit.profile'))", "false"},
      {"tostring(debug.getregistry) .. ' ' .. tostring(debug.debug)", "nil nil"},
      // Limited to Lua functions and values.
      {"select(2, pcall(debug.getupvalue, string.format, 1))",
       "bad argument #1 to '?' (Lua function expected"},
      {"select(2, pcall(debug.setupvalue, string.format, 1, {}))",
       "bad argument #1 to '?' (Lua function expected"},
      {"debug.getupvalue(luaf, 1)", "up"},
      {"(function() local x = 1; debug.setlocal(1, 1, 5); return tostring(x) end)()", "5"},
      {"select(2, pcall(table.sort, {2, 1}, function() debug.setlocal(2, 1, 0) end))",
       "bad argument #1 to 'setlocal' (the locals of a host function cannot be set)"},
      {"select(2, pcall(debug.setfenv, string.format, {}))", "bad argument #1 to '?' (the environment"},
      // Kept.
      {"type(io.open) .. type(io.stdout) .. type(os.time()) .. type(os.date('%Y')) .. type(os.clock())",
       "functionuserdatanumberstringnumber"},
      {"type(os.getenv('HOME')) .. type(debug.traceback()) .. debug.getinfo(1, 'S').what", "stringstringLua"},
      {"type(jit.version) .. type(bit.band) .. type(require('string.buffer')) .. type(require('table.new'))",
       "stringfunctiontablefunction"},
      // os.exit ends the player after this frame; the script goes on.
      {"(function() os.exit(3); return 'went on' end)()", "went on"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    // tostring uses its first argument only, so getupvalue, which returns a name and a value,
    // gives just the name.
    const std::string got = LuaEval<std::string>(state, "tostring(" + std::string(c.expression) + ")");
    EXPECT_NE(got.find(c.result), std::string::npos) << got;
  }
  EXPECT_TRUE(world.quit_requested());
}

// The hook reaches interpreted code: a loop that the JIT compiled into machine code runs on without
// ever reaching it, which is why these states run with the JIT off.
TEST(LuaInterruptTest, AnotherThreadEndsAScriptThatDoesNotReturn) {
  const char* loops[] = {
      "while true do end",
      // A script that catches every error does not escape either.
      "while true do pcall(function() while true do end end) end",
  };
  // Each loop gets fresh states, because an interrupted state stays unusable.
  for (const char* loop : loops) {
    SCOPED_TRACE(loop);
    State state;
    State bystander;
    // The wait gives the script time to enter its loop. LuaErrorOf returns only once the script
    // has been ended, so the interrupt has to come from another thread.
    std::thread interrupter([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      engine::lua::InterruptAllStates();
    });
    const std::string message = LuaErrorOf(state, std::string("jit.off(); ") + loop);
    interrupter.join();
    EXPECT_NE(message.find(engine::lua::kInterruptedMessage), std::string::npos) << message;
    // The interrupted state goes on refusing to run scripts.
    EXPECT_NE(LuaErrorOf(state, "local x = 1").find(engine::lua::kInterruptedMessage), std::string::npos);
  }
  // A state made later runs as usual.
  State later;
  EXPECT_EQ(LuaEval<int>(later, "1 + 2"), 3);
}

}  // namespace
