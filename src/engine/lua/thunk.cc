/*
 * Builds the error texts for calls from Lua into bound C++ functions. The formatters run inside
 * the failing C function's frame, after the C++ exception is caught, and leave one string on the
 * stack for Protect to raise. They depend on that frame: the function's name is its first upvalue,
 * and its arguments are still on the stack.
 */
#include "engine/lua/thunk.h"

#include <stdexcept>

namespace engine::lua {
namespace {

std::string ThunkName(lua_State* L) {
  // Reads the running closure's upvalue; a function pushed without one, such as the global dofile,
  // is reported as "?".
  const char* name = lua_tostring(L, lua_upvalueindex(1));
  return name ? name : "?";
}

void PushWithWhere(lua_State* L, const std::string& message) {
  // Level 1 is the caller of the running C function, so the message starts with the script line
  // that made the call; the prefix is empty when the caller is not Lua code.
  luaL_where(L, 1);
  lua_pushlstring(L, message.data(), message.size());
  lua_concat(L, 2);
}

}  // namespace

void PushThunk(lua_State* L, lua_CFunction thunk, const std::string& name) {
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, thunk, 1);
}

void ThrowArgError(int index, std::string expected) {
  throw ArgError{index, std::move(expected)};
}

void FormatCallArgError(lua_State* L, const ArgError& error) {
  PushWithWhere(L, "bad argument #" + std::to_string(error.index) + " to '" + ThunkName(L) + "' (" +
                       error.expected + " expected, got " + ValueTypeName(L, error.index) + ")");
}

void FormatMethodArgError(lua_State* L, const ArgError& error) {
  if (error.index == 1) {
    PushWithWhere(L, "bad self for '" + ThunkName(L) + "' (" + error.expected + " expected, got " +
                         ValueTypeName(L, 1) + "; call methods with ':')");
    return;
  }
  // Self takes Lua index 1, so the number is shifted to match what the script wrote: index 3 in
  // obj:f(a, b) is b, reported as #2.
  PushWithWhere(L, "bad argument #" + std::to_string(error.index - 1) + " to '" + ThunkName(L) + "' (" +
                       error.expected + " expected, got " + ValueTypeName(L, error.index) + ")");
}

void PushExceptionMessage(lua_State* L, const char* what) {
  PushWithWhere(L, what);
}

void PushLuaErrorMessage(lua_State* L, const Error& error) {
  if (error.traceback().empty()) {
    PushWithWhere(L, error.message());
  } else {
    lua_pushlstring(L, error.message().data(), error.message().size());
  }
}

void FormatStaticValueError(lua_State* L, const ArgError& error) {
  PushWithWhere(L, "bad value for '" + ThunkName(L) + "' (" + error.expected + " expected, got " +
                       ValueTypeName(L, error.index) + ")");
}

void FormatInstanceValueError(lua_State* L, const ArgError& error) {
  if (error.index == 1) {
    FormatMethodArgError(L, error);
  } else {
    FormatStaticValueError(L, error);
  }
}

// With `first` past the last argument the loop does not run and the result is "()".
std::string DescribeArgs(lua_State* L, int first) {
  std::string text = "(";
  for (int i = first; i <= lua_gettop(L); ++i) {
    if (i > first) text += ", ";
    text += ValueTypeName(L, i);
  }
  return text + ")";
}

void ThrowNoMatch(lua_State* L, int first, const std::vector<std::string>& forms) {
  const std::string name = ThunkName(L);
  std::string message = "no form of '" + name + "' takes " + DescribeArgs(L, first) + "; the forms are:";
  for (const auto& form : forms) message += " " + name + form;
  // RunGuarded catches this as a std::exception and adds the script position, so the text here
  // carries none.
  throw std::invalid_argument(message);
}

}  // namespace engine::lua
