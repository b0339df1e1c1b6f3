// What a script cannot do to the host: exhaust memory while the host hands it values, call back into
// the host without end, swap the metatables of host objects, load bytecode made at run time, or reach
// the parts of the standard libraries that could crash the host.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <string>

#include "engine/base/delegate.h"
#include "support/lua_test_util.h"

namespace {

using engine::lua::Binder;
using engine::lua::Error;
using engine::lua::Function;
using engine::lua::State;
using engine::lua::Thread;
using tabla::testing::LuaErrorOf;
using tabla::testing::LuaEval;

// Wraps a state's allocator so that, once armed, every allocation above `limit` bytes fails.
class LimitedAllocator {
 public:
  explicit LimitedAllocator(lua_State* L) : L_(L) {
    real_ = lua_getallocf(L, &real_ud_);
    lua_setallocf(L, &Allocate, this);
  }
  ~LimitedAllocator() { lua_setallocf(L_, real_, real_ud_); }

  void set_limit(size_t limit) { limit_ = limit; }

 private:
  static void* Allocate(void* ud, void* ptr, size_t old_size, size_t new_size) {
    auto* self = static_cast<LimitedAllocator*>(ud);
    if (new_size > self->limit_ && new_size > old_size) return nullptr;
    return self->real_(self->real_ud_, ptr, old_size, new_size);
  }

  lua_State* L_;
  lua_Alloc real_ = nullptr;
  void* real_ud_ = nullptr;
  size_t limit_ = std::numeric_limits<size_t>::max();
};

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
      LimitedAllocator allocator(state.L());
      allocator.set_limit(1 << 20);
      try {
        c.call(big);
        ADD_FAILURE() << "no error";
      } catch (const Error& error) {
        EXPECT_EQ(error.message(), "not enough memory");
      }
    }
    const int top = lua_gettop(state.L());
    c.call(small);
    EXPECT_EQ(lua_gettop(state.L()), top);
  }
  EXPECT_EQ(LuaEval<std::string>(state, "table.concat(received, ' ')"), "2 2 2");
}

struct Bus {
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
  void TearDown() override { Bus::ping = nullptr; }

  State state;
};

TEST_F(LuaReentryTest, ADelegateWhoseListenerCallsItEndsWithOneClearError) {
  const std::string message = LuaErrorOf(state, "Bus.ping = function() Bus.ping() end\nBus.ping()");
  const std::string limit = "nested more than 200 deep";
  ASSERT_NE(message.find(limit), std::string::npos) << message;
  EXPECT_EQ(message.find(limit), message.rfind(limit)) << "wrapped again: " << message;
  EXPECT_EQ(message.find("stack traceback"), std::string::npos) << message;
  EXPECT_LT(message.size(), 300u) << message;
  // The state is usable afterwards.
  EXPECT_EQ(LuaEval<int>(state, "1 + 1"), 2);
}

TEST_F(LuaReentryTest, NestingIsLimitedAt200HostCalls) {
  state.DoString("depth = 0; function f(n) depth = depth + 1; if n > 0 then Bus.Reenter(f, n) end end");
  struct Case {
    int levels;
    bool fails;
  };
  for (const Case c : {Case{150, false}, Case{190, false}, Case{260, true}}) {
    SCOPED_TRACE(c.levels);
    const std::string message = LuaErrorOf(state, "depth = 0; f(" + std::to_string(c.levels) + ")");
    EXPECT_EQ(message.find("nested more than 200 deep") != std::string::npos, c.fails) << message;
    if (!c.fails) {
      EXPECT_EQ(LuaEval<int>(state, "depth"), c.levels + 1);
    }
  }
}

TEST_F(LuaReentryTest, AnErrorCrossingTheHostIsWrappedOnce) {
  state.DoString("function inner(n) if n == 0 then error('deep trouble') end Bus.Reenter(inner, n) end");
  const std::string message = LuaErrorOf(state, "inner(20)");
  EXPECT_EQ(message, "(host):1: deep trouble") << message;
}

}  // namespace
