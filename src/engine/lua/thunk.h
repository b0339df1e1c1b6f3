// Thunks: the C functions through which Lua calls bound C++ functions.
//
// The bound callable (a function pointer, a member function pointer or a captureless lambda) is a
// template argument of its thunk, so a call reads no upvalue; the thunk's one upvalue is the qualified
// name used in error messages. The thunk converts the Lua
// arguments with Stack<T>, calls, and pushes the result, then the out parameters (non-const `T&`
// parameters of non-class types, which take no Lua argument). Protect runs the body so that no C++
// exception crosses a Lua frame and no Lua error unwinds through live C++ objects: a failure leaves the
// body's frame with the message pushed, and only then is it raised.
#pragma once

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/lua/error.h"
#include "engine/lua/stack.h"

namespace engine::lua {

// Pushes the message for an ArgError raised while `L`'s current C function ran.
using ArgErrorFormat = void (*)(lua_State* L, const ArgError& error);
void FormatCallArgError(lua_State* L, const ArgError& error);        // "bad argument #n to 'f' (...)"
void FormatMethodArgError(lua_State* L, const ArgError& error);      // self is argument 0
void PushExceptionMessage(lua_State* L, const char* what);           // "where: what"
void FormatStaticValueError(lua_State* L, const ArgError& error);    // "bad value for 'C.x' (...)"
void FormatInstanceValueError(lua_State* L, const ArgError& error);  // self is argument 1
// A lua::Error that came back through the host: a Lua error's text as it stands (it names its place
// already, so nested calls do not wrap it again), a host-made one with "where: " once.
void PushLuaErrorMessage(lua_State* L, const Error& error);

namespace detail {

template <class Body>
int RunGuarded(lua_State* L, ArgErrorFormat format, Body& body) {
  try {
    return body();
  } catch (const Error& error) {
    PushLuaErrorMessage(L, error);
  } catch (const ArgError& error) {
    format(L, error);
  } catch (const std::exception& error) {
    PushExceptionMessage(L, error.what());
  } catch (...) {
    // A Lua error raised by an API call inside the body (out of memory) is a foreign exception, for
    // which current_exception() is empty: it must go on unwinding.
    if (!std::current_exception()) throw;
    PushExceptionMessage(L, "unknown C++ exception");
  }
  return -1;
}

}  // namespace detail

// Runs `body` (returning its number of results) and raises a Lua error if it threw.
template <class Body>
int Protect(lua_State* L, ArgErrorFormat format, Body&& body) {
  const int results = detail::RunGuarded(L, format, body);
  if (results < 0) return lua_error(L);
  return results;
}

template <class... P>
struct TypeList {
  static constexpr std::size_t kSize = sizeof...(P);
};

// The shape of a bound callable: result, parameters, and for member function pointers the class.
template <bool kIsMember, class C, class R, class... A>
struct SignatureBase {
  static constexpr bool kMember = kIsMember;
  using Self = C;
  using Result = R;
  using Params = TypeList<A...>;
};

template <class F>
struct Signature;
template <class R, class... A>
struct Signature<R (*)(A...)> : SignatureBase<false, void, R, A...> {};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : SignatureBase<false, void, R, A...> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> : SignatureBase<true, C, R, A...> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const> : SignatureBase<true, const C, R, A...> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : SignatureBase<true, C, R, A...> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : SignatureBase<true, const C, R, A...> {};

template <class F>
struct CallOperatorSignature;
template <class R, class C, class... A>
struct CallOperatorSignature<R (C::*)(A...) const> : SignatureBase<false, void, R, A...> {};
template <class R, class C, class... A>
struct CallOperatorSignature<R (C::*)(A...)> : SignatureBase<false, void, R, A...> {};

template <class F>
requires requires {
  &F::operator();
}
struct Signature<F> : CallOperatorSignature<decltype(&F::operator())> {};

template <class P>
struct ParamInfo {
  using Decayed = std::remove_cvref_t<P>;
  static constexpr bool kOut = std::is_lvalue_reference_v<P> &&
                               !std::is_const_v<std::remove_reference_t<P>> && !Stack<Decayed>::kByReference;
  static constexpr bool kOptional = requires { Stack<Decayed>::kOptional; };
  using Held = std::conditional_t<kOut, Decayed, decltype(Stack<Decayed>::Get(nullptr, 0))>;
};

namespace detail {

// The Lua argument offset of each parameter, -1 for out parameters.
template <class... P>
constexpr std::array<int, sizeof...(P)> ArgOffsets() {
  std::array<int, sizeof...(P)> offsets{};
  int next = 0;
  std::size_t i = 0;
  ((offsets[i++] = ParamInfo<P>::kOut ? -1 : next++), ...);
  return offsets;
}

template <class... P>
constexpr int MaxArgs() {
  return ((ParamInfo<P>::kOut ? 0 : 1) + ... + 0);
}

template <class... P>
constexpr int MinArgs() {
  constexpr std::array<bool, sizeof...(P) + 1> optional{(!ParamInfo<P>::kOut && ParamInfo<P>::kOptional)...,
                                                        false};
  constexpr std::array<bool, sizeof...(P) + 1> out{ParamInfo<P>::kOut..., false};
  int min = MaxArgs<P...>();
  for (std::size_t i = sizeof...(P); i-- > 0;) {
    if (out[i]) continue;
    if (!optional[i]) break;
    --min;
  }
  return min;
}

template <class P>
typename ParamInfo<P>::Held Fetch(lua_State* L, int index) {
  if constexpr (ParamInfo<P>::kOut) {
    return typename ParamInfo<P>::Decayed{};
  } else {
    return Stack<typename ParamInfo<P>::Decayed>::Get(L, index);
  }
}

template <class P, class Held>
decltype(auto) Pass(Held& held) {
  if constexpr (ParamInfo<P>::kOut) {
    return static_cast<Held&>(held);
  } else {
    return static_cast<Held&&>(held);
  }
}

template <class P, class Held>
int PushOut(lua_State* L, const Held& held) {
  if constexpr (ParamInfo<P>::kOut) {
    Stack<typename ParamInfo<P>::Decayed>::Push(L, held);
    return 1;
  } else {
    return 0;
  }
}

template <class T>
struct IsTuple : std::false_type {};
template <class... T>
struct IsTuple<std::tuple<T...>> : std::true_type {};

// Pushes a result; a std::tuple pushes each element.
template <class R>
int PushReturn(lua_State* L, R&& result) {
  using D = std::remove_cvref_t<R>;
  if constexpr (IsTuple<D>::value) {
    return std::apply(
        [L](auto&&... values) {
          (StackOf<decltype(values)>::Push(L, std::forward<decltype(values)>(values)), ...);
          return static_cast<int>(sizeof...(values));
        },
        std::forward<R>(result));
  } else {
    Stack<D>::Push(L, std::forward<R>(result));
    return 1;
  }
}

template <class R, class... P, class Call, std::size_t... I>
int InvokeWith(lua_State* L, [[maybe_unused]] int first, Call& call, TypeList<P...>,
               std::index_sequence<I...>) {
  [[maybe_unused]] static constexpr auto kOffsets = ArgOffsets<P...>();
  std::tuple<typename ParamInfo<P>::Held...> args{Fetch<P>(L, first + kOffsets[I])...};
  int results = 0;
  if constexpr (std::is_void_v<R>) {
    call(Pass<P>(std::get<I>(args))...);
  } else {
    results = PushReturn(L, call(Pass<P>(std::get<I>(args))...));
  }
  ((results += PushOut<P>(L, std::get<I>(args))), ...);
  return results;
}

template <class... P, std::size_t... I>
int MatchWith(lua_State* L, int first, TypeList<P...>, std::index_sequence<I...>) {
  [[maybe_unused]] static constexpr auto kOffsets = ArgOffsets<P...>();
  const int count = lua_gettop(L) - first + 1;
  if (count < MinArgs<P...>() || count > MaxArgs<P...>()) return kNoMatch;
  int score = kExact;
  ((score = ParamInfo<P>::kOut
                ? score
                : std::min(score, Stack<typename ParamInfo<P>::Decayed>::Match(L, first + kOffsets[I]))),
   ...);
  return score;
}

template <class... P>
std::string DescribeParams([[maybe_unused]] lua_State* L, TypeList<P...>) {
  std::string text = "(";
  bool first = true;
  [[maybe_unused]] auto add = [&](std::string name) {
    if (!first) text += ", ";
    text += name;
    first = false;
  };
  ((ParamInfo<P>::kOut ? void() : add(Stack<typename ParamInfo<P>::Decayed>::Name(L))), ...);
  return text + ")";
}

// How a bound callable is called as a method: member function pointers on self, other callables with
// self as their first parameter (a reference or a pointer).
template <class F, bool kMember = Signature<F>::kMember>
struct MethodShape;

template <class F>
struct MethodShape<F, true> {
  using Params = typename Signature<F>::Params;
  template <class T, class... A>
  static decltype(auto) Call(const F& fn, T& self, A&&... args) {
    return (self.*fn)(std::forward<A>(args)...);
  }
};

template <class Self, class... A>
struct DropSelf {
  using Params = TypeList<A...>;
  using SelfParam = Self;
};

template <class F>
struct MethodShape<F, false> {
  template <class... P>
  static auto Split(TypeList<P...>) -> DropSelf<P...>;
  using Parts = decltype(Split(typename Signature<F>::Params{}));
  using Params = typename Parts::Params;
  template <class T, class... A>
  static decltype(auto) Call(const F& fn, T& self, A&&... args) {
    if constexpr (std::is_pointer_v<typename Parts::SelfParam>) {
      return fn(&self, std::forward<A>(args)...);
    } else {
      return fn(self, std::forward<A>(args)...);
    }
  }
};

}  // namespace detail

// Calls `fn` with the Lua arguments from `first` on; returns the number of results pushed.
template <class F>
int InvokeFunction(lua_State* L, int first, const F& fn) {
  using Sig = Signature<F>;
  auto call = [&fn](auto&&... args) -> decltype(auto) { return fn(std::forward<decltype(args)>(args)...); };
  return detail::InvokeWith<typename Sig::Result>(L, first, call, typename Sig::Params{},
                                                  std::make_index_sequence<Sig::Params::kSize>());
}

// Calls `fn` as a method of `self` with the Lua arguments from `first` on.
template <class T, class F>
int InvokeMethod(lua_State* L, int first, const F& fn, T& self) {
  using Shape = detail::MethodShape<F>;
  using Params = typename Shape::Params;
  auto call = [&fn, &self](auto&&... args) -> decltype(auto) {
    return Shape::Call(fn, self, std::forward<decltype(args)>(args)...);
  };
  return detail::InvokeWith<typename Signature<F>::Result>(L, first, call, Params{},
                                                           std::make_index_sequence<Params::kSize>());
}

template <class F>
int MatchFunction(lua_State* L, int first) {
  using Params = typename Signature<F>::Params;
  return detail::MatchWith(L, first, Params{}, std::make_index_sequence<Params::kSize>());
}

template <class F>
int MatchMethod(lua_State* L, int first) {
  using Params = typename detail::MethodShape<F>::Params;
  return detail::MatchWith(L, first, Params{}, std::make_index_sequence<Params::kSize>());
}

template <class F>
std::string DescribeFunction(lua_State* L) {
  return detail::DescribeParams(L, typename Signature<F>::Params{});
}

template <class F>
std::string DescribeMethod(lua_State* L) {
  return detail::DescribeParams(L, typename detail::MethodShape<F>::Params{});
}

// Raises "no form of 'name' takes (...)" listing `forms`.
[[noreturn]] void ThrowNoMatch(lua_State* L, int first, const std::vector<std::string>& forms);

// The Lua types of the arguments from `first` on, "(number, nil)".
std::string DescribeArgs(lua_State* L, int first);

// Static functions.
template <auto F>
int FunctionThunk(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L] { return InvokeFunction(L, 1, F); });
}

// Instance methods: self is argument 1.
template <class T, auto F>
int MethodThunk(lua_State* L) {
  return Protect(L, &FormatMethodArgError, [L] {
    T& self = Stack<T>::Get(L, 1);
    return InvokeMethod(L, 2, F, self);
  });
}

namespace detail {

template <bool kMethod, class F>
int MatchForm(lua_State* L, int first) {
  if constexpr (kMethod) {
    return MatchMethod<F>(L, first);
  } else {
    return MatchFunction<F>(L, first);
  }
}

template <bool kMethod, class F>
std::string DescribeForm(lua_State* L) {
  if constexpr (kMethod) {
    return DescribeMethod<F>(L);
  } else {
    return DescribeFunction<F>(L);
  }
}

template <bool kMethod, auto... F>
int PickOverload(lua_State* L, int first) {
  const std::array<int, sizeof...(F)> scores{MatchForm<kMethod, decltype(F)>(L, first)...};
  for (int wanted : {int{kExact}, int{kConvertible}}) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
      if (scores[i] == wanted) return static_cast<int>(i);
    }
  }
  ThrowNoMatch(L, first, {DescribeForm<kMethod, decltype(F)>(L)...});
}

template <auto... F, std::size_t... I>
int CallChosenFunction(lua_State* L, int chosen, std::index_sequence<I...>) {
  int results = 0;
  ((static_cast<int>(I) == chosen ? (results = InvokeFunction(L, 1, F), 0) : 0), ...);
  return results;
}

template <class T, auto... F, std::size_t... I>
int CallChosenMethod(lua_State* L, int chosen, T& self, std::index_sequence<I...>) {
  int results = 0;
  ((static_cast<int>(I) == chosen ? (results = InvokeMethod(L, 2, F, self), 0) : 0), ...);
  return results;
}

}  // namespace detail

// Overloads: the first form whose parameters all fit the arguments exactly wins, else the first whose
// parameters all accept them.
template <auto... F>
int OverloadThunk(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L] {
    const int chosen = detail::PickOverload<false, F...>(L, 1);
    return detail::CallChosenFunction<F...>(L, chosen, std::make_index_sequence<sizeof...(F)>());
  });
}

template <class T, auto... F>
int MethodOverloadThunk(lua_State* L) {
  return Protect(L, &FormatMethodArgError, [L] {
    T& self = Stack<T>::Get(L, 1);
    const int chosen = detail::PickOverload<true, F...>(L, 2);
    return detail::CallChosenMethod<T, F...>(L, chosen, self, std::make_index_sequence<sizeof...(F)>());
  });
}

// The thunk for one callable or an overload set.
template <auto... F>
constexpr lua_CFunction FunctionThunkOf() {
  static_assert(sizeof...(F) > 0);
  if constexpr (sizeof...(F) == 1) {
    return &FunctionThunk<F...>;
  } else {
    return &OverloadThunk<F...>;
  }
}

template <class T, auto... F>
constexpr lua_CFunction MethodThunkOf() {
  static_assert(sizeof...(F) > 0);
  if constexpr (sizeof...(F) == 1) {
    return &MethodThunk<T, F...>;
  } else {
    return &MethodOverloadThunk<T, F...>;
  }
}

// Calls the thunk F with its first argument removed (the class table of a `Class(...)` call).
template <lua_CFunction F>
int DropFirstArgument(lua_State* L) {
  lua_remove(L, 1);
  return F(L);
}

// Pushes `thunk` as a closure named `name` for messages.
void PushThunk(lua_State* L, lua_CFunction thunk, const std::string& name);

}  // namespace engine::lua
