// Pushes a module table of Lua C functions.
#pragma once

#include <cstddef>
#include <lua.hpp>

namespace engine::pb {

template <std::size_t N>
void PushFunctions(lua_State* L, const luaL_Reg (&functions)[N]) {
  lua_createtable(L, 0, static_cast<int>(N));
  for (const luaL_Reg& f : functions) {
    if (!f.name) continue;
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
}

}  // namespace engine::pb
