// Protected calls from C++ into Lua.
//
// RunProtected runs a piece of host code that works on the Lua stack in protected mode: a Lua error
// raised by an API call inside it (out of memory while pushing a long string, a stack that cannot
// grow) comes back as lua::Error instead of unwinding unprotected through the host. CallInProtected
// builds a whole call on it: the message handler, the function, the arguments (pushed with Stack<T>),
// the call and the conversion of its results, so that nothing touches the Lua stack outside the
// protection. R is void (no result), one type, or a std::tuple of several. A Lua error, or a result
// that does not fit R, throws lua::Error. Either way the stack is left as it was.
//
// Calls from the host into one state nest at most kMaxHostCallDepth deep (a listener that invokes
// the delegate it listens to, a callback that calls back into what called it): the call past the
// limit throws lua::Error instead of running out of C stack.
#pragma once

#include <exception>
#include <lua.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/error.h"
#include "engine/lua/ref.h"
#include "engine/lua/stack.h"

namespace engine::lua::detail {

inline constexpr int kMaxHostCallDepth = 200;

// Counts one call from the host into the state of `link` while it lives; throws lua::Error when the
// calls already running are kMaxHostCallDepth deep.
class HostCallDepth {
 public:
  explicit HostCallDepth(StateLink& link);
  ~HostCallDepth() { --link_.call_depth; }
  HostCallDepth(const HostCallDepth&) = delete;
  HostCallDepth& operator=(const HostCallDepth&) = delete;

 private:
  StateLink& link_;
};

template <class R>
struct Results {
  static constexpr int kCount = 1;
  static R Read(lua_State* L, int first) { return Stack<std::remove_cvref_t<R>>::Get(L, first); }
};

template <>
struct Results<void> {
  static constexpr int kCount = 0;
};

template <class... T>
struct Results<std::tuple<T...>> {
  static constexpr int kCount = sizeof...(T);
  static std::tuple<T...> Read(lua_State* L, int first) {
    return ReadAll(L, first, std::index_sequence_for<T...>());
  }
  template <std::size_t... I>
  static std::tuple<T...> ReadAll(lua_State* L, int first, std::index_sequence<I...>) {
    return std::tuple<T...>{Stack<std::remove_cvref_t<T>>::Get(L, first + static_cast<int>(I))...};
  }
};

[[noreturn]] void ThrowBadResult(lua_State* L, const ArgError& error, int first);

// Lua guarantees this many free slots to every C function it calls, and the host's own calls leave
// the stack as they found it, so a call needing no more than this skips lua_checkstack.
inline constexpr int kSlotsWithoutCheck = 16;

void GrowStack(lua_State* L, int slots);

// Makes room for `slots` more values; throws lua::Error when the stack cannot grow.
inline void ReserveSlots(lua_State* L, int slots) {
  if (slots > kSlotsWithoutCheck) GrowStack(L, slots);
}

struct ProtectedBody {
  void (*run)(void* body);
  void* body;
  std::exception_ptr error;
};

// Calls body->run(body->body) in protected mode, through a C function kept in the registry (so that a
// call allocates nothing); returns the status of the protected call.
int CallProtectedBody(lua_State* L, ProtectedBody* body);
// Keeps that C function in the registry of a new state.
void InstallProtectedBody(lua_State* L);

// Runs body() on L in protected mode. The body sees a fresh stack frame (empty, with at least
// kSlotsWithoutCheck free slots) and whatever it leaves there is dropped. An exception the body throws
// is rethrown here; a Lua error raised inside it throws lua::Error. L's stack is as before either way.
template <class Body>
void RunProtected(lua_State* L, Body& body) {
  ProtectedBody call{[](void* b) { (*static_cast<Body*>(b))(); }, &body, nullptr};
  const int status = CallProtectedBody(L, &call);
  if (status != 0) {
    Error error = ErrorFromStack(L, status, -1);
    lua_pop(L, 1);
    if (!call.error) throw error;
  }
  if (call.error) std::rethrow_exception(call.error);
}

// The traceback of coroutine `co` (of L's state), built on L; empty when there is no memory for it.
std::string TracebackOf(lua_State* L, lua_State* co);

// Calls a function in protected mode. `push_function(L)` runs inside the protection, above the message
// handler at index 1, pushes the function (and possibly values below it) and returns the function's
// index; then the arguments are pushed, the function is called, and its results are read.
template <class R, class PushFunction, class... A>
R CallInProtected(lua_State* L, StateLink& link, PushFunction&& push_function, A&&... args) {
  HostCallDepth depth(link);
  constexpr int kArguments = static_cast<int>(sizeof...(A));
  using Held = std::conditional_t<std::is_void_v<R>, bool, R>;
  std::optional<Held> result;
  auto body = [&] {
    lua_rawgeti(L, LUA_REGISTRYINDEX, link.message_handler_ref);
    const int function = push_function(L);
    ReserveSlots(L, kArguments + 2);
    (StackOf<A>::Push(L, std::forward<A>(args)), ...);
    const int status = lua_pcall(L, kArguments, Results<R>::kCount, 1);
    if (status != 0) throw ErrorFromStack(L, status, -1);
    if constexpr (!std::is_void_v<R>) {
      try {
        result.emplace(Results<R>::Read(L, function));
      } catch (const ArgError& error) {
        ThrowBadResult(L, error, function);
      }
    }
  };
  RunProtected(L, body);
  if constexpr (!std::is_void_v<R>) return std::move(*result);
}

}  // namespace engine::lua::detail
