// Protected calls from C++ into Lua.
//
// The caller pushes the message handler and the function; CallPushed pushes the arguments with
// Stack<T>, calls in protected mode and converts the results: R is void (no result), one type, or a
// std::tuple of several. A Lua error, or a result that does not fit R, throws lua::Error. StackGuard
// puts the stack back however the call ends.
#pragma once

#include <lua.hpp>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/lua/error.h"
#include "engine/lua/stack.h"

namespace engine::lua::detail {

class StackGuard {
 public:
  explicit StackGuard(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackGuard() { lua_settop(L_, top_); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

  int top() const { return top_; }

 private:
  lua_State* L_;
  int top_;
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

// Stack on entry: the message handler at `handler`, the function on top at `function`. Leaves the
// results on the stack (the caller's guard pops them).
template <class R, class... A>
R CallPushed(lua_State* L, int handler, int function, A&&... args) {
  (StackOf<A>::Push(L, std::forward<A>(args)), ...);
  const int status = lua_pcall(L, static_cast<int>(sizeof...(A)), Results<R>::kCount, handler);
  if (status != 0) throw ErrorFromStack(L, status, -1);
  if constexpr (!std::is_void_v<R>) {
    try {
      return Results<R>::Read(L, function);
    } catch (const ArgError& error) {
      ThrowBadResult(L, error, function);
    }
  }
}

// Lua guarantees this many free slots to every C function it calls, and the host's own calls leave
// the stack as they found it, so a call needing no more than this skips lua_checkstack.
inline constexpr int kSlotsWithoutCheck = 16;

void GrowStack(lua_State* L, int slots);

// Makes room for `slots` more values; throws lua::Error when the stack cannot grow.
inline void ReserveSlots(lua_State* L, int slots) {
  if (slots > kSlotsWithoutCheck) GrowStack(L, slots);
}

}  // namespace engine::lua::detail
