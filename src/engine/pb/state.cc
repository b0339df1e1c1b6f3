#include "engine/pb/state.h"

#include <new>

namespace engine::pb {
namespace {

const char kRegistryKey = 0;  // its address keys the state in the registry

int CollectState(lua_State* L) {
  static_cast<State*>(lua_touserdata(L, 1))->~State();
  return 0;
}

}  // namespace

State* PushState(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<char*>(&kRegistryKey));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isuserdata(L, -1)) return static_cast<State*>(lua_touserdata(L, -1));
  lua_pop(L, 1);

  void* memory = lua_newuserdata(L, sizeof(State));
  auto* state = new (memory) State(L);
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, CollectState);
  lua_setfield(L, -2, "__gc");
  lua_setmetatable(L, -2);

  lua_pushlightuserdata(L, const_cast<char*>(&kRegistryKey));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return state;
}

}  // namespace engine::pb
