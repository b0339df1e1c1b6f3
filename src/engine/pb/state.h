// A pb state: the schema, the options and the Lua tables that go with them (names of fields and enum
// values, defaults tables, hooks). Each is a "pb.State" userdata; its Lua tables are in the userdata's
// environment, so a dropped state is collected whole. A Lua state has one current pb state, made on
// first use; pb.state switches it.
#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>

#include "engine/pb/options.h"
#include "engine/pb/schema.h"

namespace engine::pb {

struct State {
  Schema schema;
  Options options;
  std::string buffer;  // reused by encode
  uint64_t names_generation = 0;
  // pb calls under way that hold layouts. Hooks and __gc metamethods may make a pb call inside another;
  // such a call must not change the schema under the outer one.
  int busy = 0;
};

// Slots of the state's environment table.
enum EnvSlot : int {
  kEnvNames = 1,        // Type address -> array of field names, or an enum's name <-> number table
  kEnvDefaults = 2,     // type name -> defaults table made from the schema
  kEnvOwnDefaults = 3,  // type name -> defaults table set by pb.defaults; "*map", "*arr" metatables
  kEnvHooks = 4,        // type name -> decode hook
  kEnvEncodeHooks = 5,  // type name -> encode hook
  kEnvCount = 5,
};

// One pb call's view of its state: the state, and where its userdata and environment sit on the stack.
struct Context {
  lua_State* L;
  State* state;
  int self;  // the userdata
  int env;   // its environment table
};

// Pushes the current state's userdata and environment table.
Context Enter(lua_State* L);
// The current state's options (the state stays alive in the registry); pushes nothing.
const Options& CurrentOptions(lua_State* L);
// Pushes a new state.
State* NewState(lua_State* L);
// The state at `index`, or null when it is none.
State* ToState(lua_State* L, int index);
// Makes the state at `index` current.
void SetCurrent(lua_State* L, int index);
// Pushes the current state, making one if there is none.
void PushCurrent(lua_State* L);

// Pushes the hook of `type_name` from the environment slot (kEnvHooks or kEnvEncodeHooks) and returns
// true; pushes nothing and returns false when it has none.
bool PushHook(const Context& ctx, EnvSlot slot, std::string_view type_name);

// Throws when the state is in use by an outer pb call.
void CheckNotBusy(const State& state, const char* what);

// Marks a pb call that reads layouts for its lifetime.
class BusyScope {
 public:
  explicit BusyScope(State* state) : state_(state) { ++state_->busy; }
  ~BusyScope() { --state_->busy; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
  bool outermost() const { return state_->busy == 1; }

 private:
  State* state_;
};

// Drops the Lua tables that depend on layouts or options: names after a schema change, generated
// defaults after an option change.
void ResetNames(const Context& ctx);
void ResetGeneratedDefaults(const Context& ctx);

}  // namespace engine::pb
