// Function and Thread: references to a Lua function or coroutine held by C++.
//
// Both are Refs: released with their last copy or when the state closes, whichever comes first. A call
// or resume on a closed state does nothing (a call returns R{}). Errors throw lua::Error with the Lua
// traceback.
#pragma once

#include <lua.hpp>
#include <utility>

#include "engine/lua/call.h"
#include "engine/lua/ref.h"

namespace engine::lua {

class Function : public Ref {
 public:
  Function() = default;
  // The function at `index` of L; nil gives an empty Function. Throws ArgError for other values.
  static Function FromStack(lua_State* L, int index);

  template <class R = void, class... A>
  R Call(A&&... args) const {
    detail::StateLink* state = link();
    if (!state || !state->open()) return R();
    auto push_function = [this](lua_State* L) {
      Push(L);
      return lua_gettop(L);
    };
    return detail::CallInProtected<R>(state->L, *state, push_function, std::forward<A>(args)...);
  }

 private:
  explicit Function(Ref ref) : Ref(std::move(ref)) {}
};

template <>
struct Stack<Function> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const Function& function) { function.Push(L); }
  static Function Get(lua_State* L, int index) { return Function::FromStack(L, index); }
  static int Match(lua_State* L, int index) {
    if (lua_isfunction(L, index)) return kExact;
    return lua_isnil(L, index) ? kConvertible : kNoMatch;
  }
  static std::string Name(lua_State*) { return "function"; }
};

template <>
struct Stack<Ref> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const Ref& ref) { ref.Push(L); }
  static Ref Get(lua_State* L, int index) { return Ref::FromStack(L, index); }
  static int Match(lua_State*, int) { return kConvertible; }
  static std::string Name(lua_State*) { return "any value"; }
};

// A coroutine. Resume runs it until it yields or returns; what it yields or returns is dropped (the
// routine host learns what a coroutine waits for through the functions it calls before yielding).
class Thread : public Ref {
 public:
  enum class Status { kSuspended, kFinished };

  Thread() = default;
  // A new coroutine that will run `function` (which must belong to L's state).
  static Thread Create(lua_State* L, const Function& function);
  // The coroutine at `index` of L; throws ArgError when it is not one.
  static Thread FromStack(lua_State* L, int index);

  // Not started yet or suspended in a yield, and its state is open.
  bool resumable() const;

  template <class... A>
  Status Resume(A&&... args) const {
    if (!resumable()) return Status::kFinished;
    detail::StateLink& state = *link();
    detail::HostCallDepth depth(state);
    constexpr int kArguments = static_cast<int>(sizeof...(A));
    auto push = [&] {
      (StackOf<A>::Push(state.L, std::forward<A>(args)), ...);
      MoveArguments(state.L, kArguments);
    };
    detail::RunProtected(state.L, push);
    return Finish(lua_resume(thread_, kArguments));
  }

  lua_State* thread() const { return alive() ? thread_ : nullptr; }

 private:
  Thread(Ref ref, lua_State* thread) : Ref(std::move(ref)), thread_(thread) {}
  // Moves the top `count` values of L onto the coroutine.
  void MoveArguments(lua_State* L, int count) const;
  Status Finish(int status) const;

  lua_State* thread_ = nullptr;
};

template <>
struct Stack<Thread> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const Thread& thread) { thread.Push(L); }
  static Thread Get(lua_State* L, int index) { return Thread::FromStack(L, index); }
  static int Match(lua_State* L, int index) { return lua_isthread(L, index) ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "coroutine"; }
};

}  // namespace engine::lua
