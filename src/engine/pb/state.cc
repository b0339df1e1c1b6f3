/*
 * Ties each pb state's lifetime to Lua's garbage collector and finds the current one for every pb
 * call. A state is built in place inside a userdata, and the registry entry that names the current
 * one keeps it alive. Enter is the way in for a call: it leaves the userdata and its environment
 * table on the stack and first replaces cached tables that an older schema generation filled.
 */
#include "engine/pb/state.h"

#include <new>

#include "engine/pb/error.h"

namespace engine::pb {
namespace {

const char kCurrentKey = 0;  // its address keys the current state in the registry
constexpr const char* kMetatable = "pb.State";

// Runs only the destructor, since Lua frees the userdata's memory itself.
int CollectState(lua_State* L) {
  if (State* s = ToState(L, 1)) s->~State();
  return 0;
}

int StateToString(lua_State* L) {
  lua_pushfstring(L, "pb.State: %p", lua_topointer(L, 1));
  return 1;
}

// Returns the state that was current before. It is pushed ahead of the switch, because SetCurrent
// overwrites the registry entry.
int SetDefaultBody(lua_State* L) {
  if (!ToState(L, 1)) ThrowTypeError(L, 1, "pb.State");
  PushCurrent(L);
  SetCurrent(L, 1);
  return 1;
}

// luaL_newmetatable pushes the metatable whether or not it is new, so the fields are filled in
// once per Lua state.
void PushMetatable(lua_State* L) {
  if (luaL_newmetatable(L, kMetatable)) {
    lua_pushcfunction(L, CollectState);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, StateToString);
    lua_setfield(L, -2, "__tostring");
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, Guard<SetDefaultBody>);
    lua_setfield(L, -2, "setdefault");
    lua_setfield(L, -2, "__index");
  }
}

}  // namespace

State* NewState(lua_State* L) {
  luaL_checkstack(L, 4, "pb state");
  void* memory = lua_newuserdata(L, sizeof(State));
  PushMetatable(L);
  lua_setmetatable(L, -2);
  lua_createtable(L, kEnvCount, 0);
  // Each slot gets a table up front, so code that reads a slot can index it without a nil check.
  for (int slot = 1; slot <= kEnvCount; ++slot) {
    lua_newtable(L);
    lua_rawseti(L, -2, slot);
  }
  lua_setfenv(L, -2);
  return new (memory) State();
}

State* ToState(lua_State* L, int index) {
  void* p = lua_touserdata(L, index);
  // A userdata of another library also gives a pointer here, so only the identity of the metatable
  // decides.
  if (!p || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, kMetatable);
  const bool is_state = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return is_state ? static_cast<State*>(p) : nullptr;
}

void SetCurrent(lua_State* L, int index) {
  // Made absolute before anything is pushed: after the key goes on, -1 would name the key instead
  // of the state.
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  lua_pushlightuserdata(L, const_cast<char*>(&kCurrentKey));
  lua_pushvalue(L, index);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void PushCurrent(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kCurrentKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isuserdata(L, -1)) return;
  lua_pop(L, 1);
  NewState(L);
  SetCurrent(L, -1);
}

Context Enter(lua_State* L) {
  luaL_checkstack(L, 8, "pb");
  PushCurrent(L);
  const int self = lua_gettop(L);
  auto* state = static_cast<State*>(lua_touserdata(L, self));
  lua_getfenv(L, self);
  Context ctx{L, state, self, self + 1};
  // names_generation starts at 0 and the schema's generation at 1, so the first call on a state
  // resets too.
  if (state->names_generation != state->schema.generation()) {
    ResetNames(ctx);
    ResetGeneratedDefaults(ctx);
    state->names_generation = state->schema.generation();
  }
  return ctx;
}

const Options& CurrentOptions(lua_State* L) {
  PushCurrent(L);
  const auto* state = static_cast<const State*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return state->options;
}

bool PushHook(const Context& ctx, EnvSlot slot, std::string_view type_name) {
  lua_State* L = ctx.L;
  lua_rawgeti(L, ctx.env, slot);
  lua_pushlstring(L, type_name.data(), type_name.size());
  lua_rawget(L, -2);
  // Takes out the slot's table from under the result, leaving just the hook or nil.
  lua_remove(L, -2);
  if (!lua_isnil(L, -1)) return true;
  lua_pop(L, 1);
  return false;
}

void CheckNotBusy(const State& state, const char* what) {
  if (state.busy) Fail("%s cannot run inside another pb call (from a hook or a __gc metamethod)", what);
}

void ResetNames(const Context& ctx) {
  lua_newtable(ctx.L);
  lua_rawseti(ctx.L, ctx.env, kEnvNames);
}

void ResetGeneratedDefaults(const Context& ctx) {
  lua_newtable(ctx.L);
  lua_rawseti(ctx.L, ctx.env, kEnvDefaults);
}

}  // namespace engine::pb
