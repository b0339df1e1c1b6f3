/*
 * Narrows the standard libraries of a state by replacing or removing entries in its global tables.
 * The libraries must already be open, since LimitLibraries reads the originals from there. Most
 * replacements check their arguments and then pass the call on through CallOriginal, which finds
 * the original in upvalue 1 of the running closure.
 */
#include "engine/lua/library_limits.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/scene/application.h"

namespace engine::lua::detail {
namespace {

constexpr char kBinaryRefused[] =
    "binary chunks cannot be loaded at run time (load and loadstring take source text)";

// Calls the original function (upvalue 1) with this call's arguments.
int CallOriginal(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  // Puts the function beneath its arguments: with three arguments the top is 4 and 3 are passed.
  // The call consumes them all, so what remains on the stack is exactly the results.
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

bool IsHostFunction(lua_State* L, int index) {
  return lua_iscfunction(L, index) != 0;
}

// load(chunk [, chunkname [, mode [, env]]]) and loadstring(text [, chunkname]), text mode only.
int LoadText(lua_State* L) {
  size_t size = 0;
  const char* text = lua_type(L, 1) == LUA_TSTRING ? lua_tolstring(L, 1, &size) : nullptr;
  if (text && size > 0 && text[0] == LUA_SIGNATURE[0]) {
    lua_pushnil(L);
    lua_pushstring(L, kBinaryRefused);
    return 2;
  }
  // Padding to four slots gives the mode a place: load("x = 1") reaches the original as load("x =
  // 1", nil, "t", nil). The forced "t" also covers chunks supplied by a reader function, which the
  // signature test above does not look at.
  lua_settop(L, 4);
  lua_pushliteral(L, "t");
  lua_replace(L, 3);
  return CallOriginal(L);
}

int LoadStringText(lua_State* L) {
  // Drops extra arguments, which LoadText would otherwise pass on as an environment. LoadText runs
  // here as a plain C++ call, so upvalue 1 is that of the loadstring closure.
  lua_settop(L, 2);
  return LoadText(L);
}

int GetMetatable(lua_State* L) {
  luaL_checkany(L, 1);
  if (lua_type(L, 1) != LUA_TUSERDATA) return CallOriginal(L);
  if (!lua_getmetatable(L, 1)) {
    lua_pushnil(L);
    return 1;
  }
  // A __metatable field is returned in place of the metatable, as the base library's getmetatable
  // does; for a delegate value, whose field is false, the result is false.
  lua_pushliteral(L, "__metatable");
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) lua_pop(L, 1);
  return 1;
}

int SetMetatable(lua_State* L) {
  if (lua_type(L, 1) == LUA_TUSERDATA) {
    return luaL_argerror(L, 1, "the metatable of a userdata cannot be changed");
  }
  return CallOriginal(L);
}

// The wrappers installed here hold the original functions as upvalues, which access to a host
// function's upvalues could expose or replace.
int LuaFunctionsOnly(lua_State* L) {
  luaL_checktype(L, 1, LUA_TFUNCTION);
  if (IsHostFunction(L, 1)) return luaL_argerror(L, 1, "Lua function expected, got a host function");
  return CallOriginal(L);
}

int SetFenv(lua_State* L) {
  if (lua_type(L, 1) == LUA_TUSERDATA || IsHostFunction(L, 1)) {
    return luaL_argerror(L, 1, "the environment of a userdata or a host function cannot be changed");
  }
  return CallOriginal(L);
}

// debug.setlocal([thread,] level, local, value) for the frames of Lua functions.
int SetLocal(lua_State* L) {
  int arg = 0;
  lua_State* co = L;
  if (lua_type(L, 1) == LUA_TTHREAD) {
    co = lua_tothread(L, 1);
    arg = 1;
  }
  lua_Debug ar;
  if (!lua_getstack(co, luaL_checkint(L, arg + 1), &ar))
    return luaL_argerror(L, arg + 1, "level out of range");
  lua_getinfo(co, "S", &ar);
  if (std::strcmp(ar.what, "C") == 0) {
    return luaL_argerror(L, arg + 1, "the locals of a host function cannot be set");
  }
  const int local = luaL_checkint(L, arg + 2);
  luaL_checkany(L, arg + 3);
  lua_settop(L, arg + 3);
  // lua_setlocal takes the value from the top of the stack that owns the frame; without a thread
  // argument co is L and nothing moves. It returns null when there is no such local, and
  // lua_pushstring turns that into nil.
  lua_xmove(L, co, 1);
  lua_pushstring(L, lua_setlocal(co, &ar, local));
  return 1;
}

// Returns to the script, so statements after os.exit() still run; its arguments are ignored.
int Exit(lua_State*) {
  Log::Info("os.exit: the player ends after this frame");
  Application::Quit();
  return 0;
}

// t[name] = f with the old t[name] as its upvalue; the table is on top.
void Wrap(lua_State* L, const char* name, lua_CFunction f) {
  lua_getfield(L, -1, name);
  lua_pushcclosure(L, f, 1);
  lua_setfield(L, -2, name);
}

void Remove(lua_State* L, const char* name) {
  lua_pushnil(L);
  lua_setfield(L, -2, name);
}

}  // namespace

void LimitLibraries(lua_State* L) {
  lua_getglobal(L, "load");
  // The copy left beneath becomes the upvalue of the loadstring closure, so both names end in the
  // original load.
  lua_pushvalue(L, -1);
  lua_pushcclosure(L, LoadText, 1);
  lua_setglobal(L, "load");
  lua_pushcclosure(L, LoadStringText, 1);
  lua_setglobal(L, "loadstring");

  lua_getglobal(L, "package");
  // require answers from `loaded` first and otherwise runs the loader in `preload`, so a name has
  // to leave both tables.
  for (const char* table : {"preload", "loaded"}) {
    lua_getfield(L, -1, table);
    for (const char* name : {"ffi", "jit.util", "jit.profile"}) Remove(L, name);
    lua_pop(L, 1);
  }
  lua_pop(L, 1);

  lua_getglobal(L, "debug");
  Remove(L, "getregistry");
  Remove(L, "debug");
  Wrap(L, "getmetatable", GetMetatable);
  Wrap(L, "setmetatable", SetMetatable);
  Wrap(L, "getupvalue", LuaFunctionsOnly);
  Wrap(L, "setupvalue", LuaFunctionsOnly);
  Wrap(L, "setfenv", SetFenv);
  lua_pushcfunction(L, SetLocal);
  lua_setfield(L, -2, "setlocal");
  lua_pop(L, 1);

  lua_getglobal(L, "os");
  lua_pushcfunction(L, Exit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
}

}  // namespace engine::lua::detail
