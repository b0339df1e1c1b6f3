#include "engine/lua/function.h"

namespace engine::lua {
namespace detail {

void GrowStack(lua_State* L, int slots) {
  if (!lua_checkstack(L, slots)) throw Error("Lua stack overflow");
}

void ThrowBadResult(lua_State* L, const ArgError& error, int first) {
  throw Error("bad result #" + std::to_string(error.index - first + 1) + " (" + error.expected +
              " expected, got " + ValueTypeName(L, error.index) + ")");
}

}  // namespace detail

Function Function::FromStack(lua_State* L, int index) {
  if (lua_isnil(L, index)) return Function();
  if (!lua_isfunction(L, index)) ThrowArgError(index, "function");
  return Function(Ref::FromStack(L, index));
}

Thread Thread::Create(lua_State* L, const Function& function) {
  lua_State* thread = lua_newthread(L);
  function.Push(thread);
  Ref ref = Ref::FromStack(L, -1);
  lua_pop(L, 1);
  return Thread(std::move(ref), thread);
}

Thread Thread::FromStack(lua_State* L, int index) {
  lua_State* thread = lua_tothread(L, index);
  if (!thread) ThrowArgError(index, "coroutine");
  return Thread(Ref::FromStack(L, index), thread);
}

bool Thread::resumable() const {
  if (!alive()) return false;
  const int status = lua_status(thread_);
  if (status == LUA_YIELD) return true;
  // Not started: the body waits alone on the coroutine's stack.
  return status == 0 && lua_gettop(thread_) == 1 && lua_isfunction(thread_, 1);
}

Thread::Status Thread::Finish(int status) const {
  if (status == LUA_YIELD || status == 0) {
    lua_settop(thread_, 0);
    return status == LUA_YIELD ? Status::kSuspended : Status::kFinished;
  }
  const char* message = lua_tostring(thread_, -1);
  luaL_traceback(thread_, thread_, nullptr, 0);
  std::string traceback = lua_tostring(thread_, -1);
  Error error(message ? message : "(error object is not a string)", std::move(traceback));
  lua_settop(thread_, 0);
  throw error;
}

}  // namespace engine::lua
