// How pb fails: C++ exceptions inside, Lua errors at the edge.
//
// The module's code throws Error (or ArgError through ThrowArgError), and a Lua error from a script hook
// becomes LuaErrorPending with the error value left on top of the Lua stack. Each Lua entry point runs
// its body through Guard, which turns these into a Lua error only after the body's C++ frames are gone,
// so scopes such as the busy mark always close.
#pragma once

#include <lua.hpp>
#include <stdexcept>
#include <string>

namespace engine::pb {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The error value sits on top of the Lua stack.
struct LuaErrorPending {};

// Formats like printf and throws Error.
[[noreturn]] void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Throws Error with the text luaL_argerror would raise: "bad argument #n to 'f' (message)".
[[noreturn]] void ThrowArgError(lua_State* L, int arg, const std::string& message);
// "bad argument #n to 'f' (T expected, got U)".
[[noreturn]] void ThrowTypeError(lua_State* L, int arg, const char* expected);

// Argument checks that throw instead of raising.
std::string_view CheckString(lua_State* L, int arg);
lua_Integer CheckInteger(lua_State* L, int arg);
lua_Integer OptInteger(lua_State* L, int arg, lua_Integer fallback);

// Calls a Lua function with nargs arguments under it, leaving one result; a Lua error becomes
// LuaErrorPending.
void CallLua(lua_State* L, int nargs);

namespace detail {
int RunGuarded(lua_State* L, lua_CFunction body);
}

// Runs body(L); raises its failure as a Lua error once body has returned.
template <lua_CFunction Body>
int Guard(lua_State* L) {
  const int results = detail::RunGuarded(L, Body);
  if (results < 0) return lua_error(L);
  return results;
}

}  // namespace engine::pb
