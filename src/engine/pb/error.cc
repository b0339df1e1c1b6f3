/*
 * Builds argument-error texts, checks Lua arguments by throwing, and turns what a body throws into
 * one error value on the Lua stack. The checks and CallLua unwind to RunGuarded, which returns -1
 * so that Guard raises that value.
 */
#include "engine/pb/error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

namespace engine::pb {

void Fail(const char* format, ...) {
  char buf[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buf, sizeof buf, format, args);
  va_end(args);
  throw Error(buf);
}

void ThrowArgError(lua_State* L, int arg, const std::string& message) {
  lua_Debug ar;
  if (!lua_getstack(L, 0, &ar)) throw Error("bad argument #" + std::to_string(arg) + " (" + message + ")");
  lua_getinfo(L, "n", &ar);
  if (ar.namewhat && std::strcmp(ar.namewhat, "method") == 0) {
    // A method call counts self as argument 1, so a bad x in obj:f(x) arrives as 2 and is reported
    // as #1; reaching 0 means self was the bad one.
    --arg;
    if (arg == 0)
      throw Error(std::string("calling '") + (ar.name ? ar.name : "?") + "' on bad self (" + message + ")");
  }
  throw Error("bad argument #" + std::to_string(arg) + " to '" + (ar.name ? ar.name : "?") + "' (" + message +
              ")");
}

void ThrowTypeError(lua_State* L, int arg, const char* expected) {
  ThrowArgError(L, arg, std::string(expected) + " expected, got " + luaL_typename(L, arg));
}

std::string_view CheckString(lua_State* L, int arg) {
  const int type = lua_type(L, arg);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) ThrowTypeError(L, arg, "string");
  size_t size;
  // A number is converted to a string in place on the stack, so the view lasts no longer than that
  // stack value.
  const char* s = lua_tolstring(L, arg, &size);
  return std::string_view(s, size);
}

lua_Integer CheckInteger(lua_State* L, int arg) {
  if (!lua_isnumber(L, arg)) ThrowTypeError(L, arg, "number");
  return lua_tointeger(L, arg);
}

lua_Integer OptInteger(lua_State* L, int arg, lua_Integer fallback) {
  return lua_isnoneornil(L, arg) ? fallback : CheckInteger(L, arg);
}

void CallLua(lua_State* L, int nargs) {
  if (lua_pcall(L, nargs, 1, 0) != 0) throw LuaErrorPending{};
}

namespace detail {

int RunGuarded(lua_State* L, lua_CFunction body) {
  try {
    return body(L);
  } catch (const LuaErrorPending&) {
    return -1;
  } catch (const std::bad_alloc&) {
    // bad_alloc derives from std::exception, so it has to be caught before the general handler,
    // which adds the caller's position to the text.
    lua_pushliteral(L, "not enough memory");
    return -1;
  } catch (const std::exception& e) {
    luaL_where(L, 1);
    lua_pushstring(L, e.what());
    lua_concat(L, 2);
    return -1;
  }
}

}  // namespace detail
}  // namespace engine::pb
