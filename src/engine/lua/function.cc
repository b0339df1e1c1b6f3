/*
 * Runs host code that uses the Lua API inside protected calls, and builds the function and
 * coroutine references on top of that. A C++ exception thrown by a body is stored in its
 * ProtectedBody instead of crossing Lua's frames, while a Lua error unwinds to the pcall. A
 * coroutine's own stack doubles as its state: Create leaves the function there, and Finish empties
 * it, which is how resumable tells a coroutine that has not started from one that has returned.
 */
#include "engine/lua/function.h"

#include <string>

namespace engine::lua {
namespace detail {

HostCallDepth::HostCallDepth(StateLink& link) : link_(link) {
  // The check precedes the increment because a constructor that throws gets no destructor call, so
  // a count raised first would stay raised.
  if (link_.call_depth >= kMaxHostCallDepth) {
    throw Error("calls from the host into Lua nested more than " + std::to_string(kMaxHostCallDepth) +
                " deep (a listener or callback that calls back into what called it?)");
  }
  ++link_.call_depth;
}

namespace {

char protected_body_key;

// Calls the body, keeping what it throws.
int RunProtectedBody(lua_State* L) {
  auto* call = static_cast<ProtectedBody*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  try {
    call->run(call->body);
  } catch (...) {
    // A Lua error raised by an API call inside the body is a foreign exception, for which
    // current_exception() is empty: it must go on unwinding to lua_cpcall.
    if (!std::current_exception()) throw;
    call->error = std::current_exception();
  }
  return 0;
}

}  // namespace

void InstallProtectedBody(lua_State* L) {
  lua_pushlightuserdata(L, &protected_body_key);
  lua_pushcfunction(L, RunProtectedBody);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// A status of 0 does not mean that the body succeeded: a C++ exception it threw is then waiting in
// body->error. The function stored in the registry spares creating a new one, as lua_cpcall does
// on each call.
int CallProtectedBody(lua_State* L, ProtectedBody* body) {
  lua_pushlightuserdata(L, &protected_body_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_iscfunction(L, -1)) {
    lua_pop(L, 1);
    return lua_cpcall(L, RunProtectedBody, body);
  }
  lua_pushlightuserdata(L, body);
  return lua_pcall(L, 1, 0, 0);
}

std::string TracebackOf(lua_State* L, lua_State* co) {
  std::string traceback;
  auto trace = [&] {
    luaL_traceback(L, co, nullptr, 0);
    traceback = lua_tostring(L, -1);
  };
  try {
    RunProtected(L, trace);
  } catch (const Error&) {
    // No memory left for the traceback.
  }
  return traceback;
}

void GrowStack(lua_State* L, int slots) {
  if (!lua_checkstack(L, slots)) throw Error("Lua stack overflow");
}

void ThrowBadResult(lua_State* L, const ArgError& error, int first) {
  // error.index is a stack slot and `first` the slot of the first result, so index 5 with first 4
  // is reported as result #2.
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
  Thread made;
  auto create = [&] {
    lua_State* thread = lua_newthread(L);
    function.Push(thread);
    made = Thread(Ref::FromStack(L, -1), thread);
  };
  detail::RunProtected(L, create);
  return made;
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

void Thread::MoveArguments(lua_State* L, int count) const {
  // lua_xmove does not grow the receiving stack, so the room has to be made beforehand.
  if (!lua_checkstack(thread_, count + 1)) throw Error("Lua stack overflow");
  lua_xmove(L, thread_, count);
}

Thread::Status Thread::Finish(int status) const {
  if (status == LUA_YIELD || status == 0) {
    lua_settop(thread_, 0);
    return status == LUA_YIELD ? Status::kSuspended : Status::kFinished;
  }
  std::string message =
      lua_tostring(thread_, -1) ? lua_tostring(thread_, -1) : "(error object is not a string)";
  // A failed lua_resume leaves the coroutine's frames in place, so the traceback must be taken
  // before lua_settop clears them.
  std::string traceback = detail::TracebackOf(link()->L, thread_);
  lua_settop(thread_, 0);
  throw Error(std::move(message), std::move(traceback));
}

}  // namespace engine::lua
