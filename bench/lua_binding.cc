// The binding layer against hand-written Lua C API code doing the same work in the same state.
//
// BM_Binding/<case> and BM_RawLua/<case> pair up in tools/bench_report.py. Cases run from Lua loop
// 1000 calls per iteration; items per second count single calls.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/lua/binding.h"

namespace {

using engine::Delegate;
using engine::lua::Binder;
using engine::lua::State;

// Spreads the cost of entering Lua from C++ over many calls. RunLuaCase passes it as the loop
// count and also multiplies the item count by it, so the two always agree.
constexpr int kLoop = 1000;

class Counter : public engine::Object {
 public:
  std::string_view type_name() const override { return "Counter"; }
  // Both sides call this on the same Counter, so what differs between them is the path from Lua to
  // here.
  int Add(int amount) { return total_ += amount; }

 private:
  int total_ = 0;
};

double Sum(double a, double b) {
  return a + b;
}
double static_value = 1;
// Invoked directly by BM_Binding_DelegateInvoke. Its two listeners are Lua functions that the
// Fixture constructor adds.
Delegate<void(int, int)> bench_event;

// A 100-byte payload that both host-call cases turn into a Lua string on each call.
const std::string kBody(100, 'x');

// The raw side: what a hand-written binding of the same members looks like.
int RawSum(lua_State* L) {
  // The check functions raise a Lua error on a wrong argument type. The returned 1 tells Lua how
  // many results lie on the stack.
  lua_pushnumber(L, Sum(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
  return 1;
}

int RawCounterAdd(lua_State* L) {
  // The userdata block holds a Counter*, not a Counter, hence the double pointer. luaL_checkudata
  // compares its metatable with the one registered as "RawCounter" before the cast.
  auto* counter = *static_cast<Counter**>(luaL_checkudata(L, 1, "RawCounter"));
  lua_pushinteger(L, counter->Add(static_cast<int>(luaL_checkinteger(L, 2))));
  return 1;
}

// Lua calls this only for keys absent from the table itself: Raw.Sum is a plain field and never
// gets here, while Value is never stored and gets here on each read. Returning 0 results reads as
// nil.
int RawIndex(lua_State* L) {
  size_t size = 0;
  const char* key = lua_tolstring(L, 2, &size);
  if (key && size == 5 && std::memcmp(key, "Value", 5) == 0) {
    lua_pushnumber(L, static_value);
    return 1;
  }
  return 0;
}

// Value is never stored in the table, so each assignment to it arrives here with the table, key
// and new value at 1, 2 and 3. Storing it with a raw set would bypass both metamethods from then
// on.
int RawNewIndex(lua_State* L) {
  size_t size = 0;
  const char* key = lua_tolstring(L, 2, &size);
  if (key && size == 5 && std::memcmp(key, "Value", 5) == 0) {
    static_value = luaL_checknumber(L, 3);
    return 0;
  }
  return luaL_error(L, "no field %s", key);
}

// One Lua state with both bindings of the same members, so every pair of cases runs against the
// same heap and registry.
struct Fixture {
  Fixture() {
    Binder bind(state);
    bind.Class<Counter>("Bench.Counter").Method<&Counter::Add>("Add");
    // Fixture serves only as the C++ type behind the name BenchStatic; no Fixture object is passed
    // to Lua.
    bind.Class<Fixture>("BenchStatic")
        .StaticMethod<&Sum>("Sum")
        .StaticField<&static_value>("Value")
        .StaticField<&bench_event>("event");
    // The counter reaches Lua as an argument of this small function, which stores it in the global
    // that the case table below picks up.
    state.DoString("function SetCounter(counter) bench_counter = counter end");
    state.Call("SetCounter", &counter);
    lua_State* L = state.L();

    lua_newtable(L);
    lua_pushcfunction(L, RawSum);
    lua_setfield(L, -2, "Sum");
    // Sized for exactly the two entries that follow. In each lua_setfield the value is on top and
    // the table just under it, at -2.
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, RawIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, RawNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "Raw");

    *static_cast<Counter**>(lua_newuserdata(L, sizeof(Counter*))) = &counter;
    // The stack now holds the userdata and its metatable. A method table is filled and stored as
    // __index, then the metatable is attached and the userdata becomes a global.
    luaL_newmetatable(L, "RawCounter");
    lua_newtable(L);
    lua_pushcfunction(L, RawCounterAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw_counter");

    // The chunk copies the globals into locals, so the case functions reach them as upvalues and
    // no global lookup is timed inside the loops. Both halves have the same loop bodies. It must
    // run after the globals above are set.
    state.DoString(R"(
      function OnSocket(command, code, body) end
      local bench = BenchStatic
      local counter = bench_counter
      local raw, raw_counter = Raw, raw_counter
      cases = {
        Binding = {
          static_method = function(n) local x for i = 1, n do x = bench.Sum(i, 2) end return x end,
          instance_method = function(n) for i = 1, n do counter:Add(1) end end,
          static_property_get = function(n) local x for i = 1, n do x = bench.Value end return x end,
          static_property_set = function(n) for i = 1, n do bench.Value = i end end,
        },
        RawLua = {
          static_method = function(n) local x for i = 1, n do x = raw.Sum(i, 2) end return x end,
          instance_method = function(n) for i = 1, n do raw_counter:Add(1) end end,
          static_property_get = function(n) local x for i = 1, n do x = raw.Value end return x end,
          static_property_set = function(n) for i = 1, n do raw.Value = i end end,
        },
      }
      listeners = { function(a, b) end, function(a, b) end }
    )");
    lua_pushcfunction(L, engine::lua::MessageHandler);
    // luaL_ref pops the value and returns a registry index, which the raw cases use to push it
    // again without a lookup by name.
    raw_handler = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "listeners");
    for (int i = 0; i < 2; ++i) {
      // Lua arrays start at 1, so raw_listeners[0] holds listeners[1].
      lua_rawgeti(L, -1, i + 1);
      raw_listeners[i] = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_pop(L, 1);
    // Subscribes the same two functions that the raw side keeps as references, so both sides call
    // identical listeners.
    state.DoString("BenchStatic.event = BenchStatic.event + listeners[1] + listeners[2]");
    // Clears the garbage of the set-up so that it is not collected during a measurement.
    state.Collect();
  }

  // Declared before state and so destroyed after it: the Lua globals that point at the counter are
  // gone before the counter is.
  Counter counter;
  State state;
  int raw_handler = LUA_NOREF;
  int raw_listeners[2] = {LUA_NOREF, LUA_NOREF};
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void RunLuaCase(benchmark::State& bench, const char* group, const char* name) {
  lua_State* L = TheFixture().state.L();
  lua_getglobal(L, "cases");
  lua_getfield(L, -1, group);
  lua_getfield(L, -1, name);
  // An absolute index, because -1 would mean something else as soon as a value is pushed.
  const int function = lua_gettop(L);
  for (auto _ : bench) {
    lua_pushvalue(L, function);
    lua_pushinteger(L, kLoop);
    // Asks for 0 results, so the x that some cases return is dropped and the stack is level again
    // for the next iteration.
    lua_call(L, 1, 0);
  }
  lua_settop(L, 0);
  bench.SetItemsProcessed(bench.iterations() * kLoop);
}

void BM_Binding(benchmark::State& bench, const char* name) {
  RunLuaCase(bench, "Binding", name);
}
void BM_RawLua(benchmark::State& bench, const char* name) {
  RunLuaCase(bench, "RawLua", name);
}

void BM_Binding_HostCall(benchmark::State& bench) {
  State& state = TheFixture().state;
  int command = 0;
  // One call per iteration, so items are not multiplied by kLoop.
  for (auto _ : bench) state.Call("OnSocket", ++command, 0, std::string_view(kBody));
  bench.SetItemsProcessed(bench.iterations());
}

void BM_RawLua_HostCall(benchmark::State& bench) {
  Fixture& fixture = TheFixture();
  lua_State* L = fixture.state.L();
  int command = 0;
  for (auto _ : bench) {
    const int top = lua_gettop(L);
    // The handler goes below the function, at top + 1, the index given to lua_pcall. With top = 0
    // the slots are handler 1, function 2 and arguments 3 to 5.
    lua_rawgeti(L, LUA_REGISTRYINDEX, fixture.raw_handler);
    lua_getglobal(L, "OnSocket");
    lua_pushinteger(L, ++command);
    lua_pushinteger(L, 0);
    lua_pushlstring(L, kBody.data(), kBody.size());
    // A failure leaves the message on top of the stack, so it is read before lua_settop drops it
    // along with the handler.
    if (lua_pcall(L, 3, 0, top + 1) != 0) bench.SkipWithError(lua_tostring(L, -1));
    lua_settop(L, top);
  }
  bench.SetItemsProcessed(bench.iterations());
}

void BM_Binding_DelegateInvoke(benchmark::State& bench) {
  // Called for its side effect: building the fixture subscribes the listeners. Without it, this
  // case run alone would invoke an event that has none.
  TheFixture();
  int value = 0;
  for (auto _ : bench) bench_event.Invoke(++value, 2);
  bench.SetItemsProcessed(bench.iterations());
}

void BM_RawLua_DelegateInvoke(benchmark::State& bench) {
  Fixture& fixture = TheFixture();
  lua_State* L = fixture.state.L();
  int value = 0;
  for (auto _ : bench) {
    ++value;
    // Each listener gets its own protected call. One item is therefore a whole round of two calls,
    // just as one Invoke above reaches both listeners.
    for (int listener : fixture.raw_listeners) {
      const int top = lua_gettop(L);
      lua_rawgeti(L, LUA_REGISTRYINDEX, fixture.raw_handler);
      lua_rawgeti(L, LUA_REGISTRYINDEX, listener);
      lua_pushinteger(L, value);
      lua_pushinteger(L, 2);
      if (lua_pcall(L, 2, 0, top + 1) != 0) bench.SkipWithError(lua_tostring(L, -1));
      lua_settop(L, top);
    }
  }
  bench.SetItemsProcessed(bench.iterations());
}

}  // namespace

BENCHMARK(BM_Binding_HostCall)->Name("BM_Binding/host_call");
BENCHMARK(BM_RawLua_HostCall)->Name("BM_RawLua/host_call");
// The last macro argument is also the key looked up in the cases table, so it must match a name in
// the Lua chunk.
BENCHMARK_CAPTURE(BM_Binding, static_method, "static_method")->Name("BM_Binding/static_method");
BENCHMARK_CAPTURE(BM_RawLua, static_method, "static_method")->Name("BM_RawLua/static_method");
BENCHMARK_CAPTURE(BM_Binding, instance_method, "instance_method")->Name("BM_Binding/instance_method");
BENCHMARK_CAPTURE(BM_RawLua, instance_method, "instance_method")->Name("BM_RawLua/instance_method");
BENCHMARK_CAPTURE(BM_Binding, static_property_get, "static_property_get")
    ->Name("BM_Binding/static_property_get");
BENCHMARK_CAPTURE(BM_RawLua, static_property_get, "static_property_get")
    ->Name("BM_RawLua/static_property_get");
BENCHMARK_CAPTURE(BM_Binding, static_property_set, "static_property_set")
    ->Name("BM_Binding/static_property_set");
BENCHMARK_CAPTURE(BM_RawLua, static_property_set, "static_property_set")
    ->Name("BM_RawLua/static_property_set");
BENCHMARK(BM_Binding_DelegateInvoke)->Name("BM_Binding/delegate_invoke");
BENCHMARK(BM_RawLua_DelegateInvoke)->Name("BM_RawLua/delegate_invoke");

BENCHMARK_MAIN();
