// Delegates and callbacks crossing to Lua.
//
// A Lua function becomes a LuaListener of any engine::Delegate type: calling it is a protected call
// (a Lua error throws lua::Error), and once its state has closed it does nothing and returns R{}. Two
// listeners of the same Lua function match, so removing a function removes one of its occurrences.
//
// A delegate read from Lua is a userdata holding a copy of the delegate value: calling it invokes every
// listener; `d + fn` and `d - fn` give new values with a listener added or its last occurrence removed
// (fn may also be another delegate). Where a delegate is expected, a function stands for a delegate
// with that single listener and nil for an empty one, so `obj.f = fn` sets the only listener and
// `obj.f = nil` clears it. std::function parameters accept Lua functions the same way.
#pragma once

#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/delegate.h"
#include "engine/lua/class_tables.h"
#include "engine/lua/function.h"
#include "engine/lua/stack.h"
#include "engine/lua/thunk.h"

namespace engine::lua {

template <class Sig>
class LuaListener;

template <class R, class... A>
class LuaListener<R(A...)> final : public Delegate<R(A...)>::Listener {
 public:
  explicit LuaListener(Function function) : function_(std::move(function)) {}

  R Invoke(A... args) const override { return function_.template Call<R>(args...); }
  bool Matches(const typename Delegate<R(A...)>::Listener& other) const override {
    auto* lua = dynamic_cast<const LuaListener*>(&other);
    return lua && lua->function_.RawEquals(function_);
  }
  const Function& function() const { return function_; }

 private:
  Function function_;
};

namespace detail {

// A delegate value's userdata. Its tag tells it apart from every other userdata, so that no metatable
// a script puts on something else makes the host read it as a delegate.
template <class Sig>
struct DelegateValue {
  Delegate<Sig> value;
  const void* tag = TypeKey<DelegateValue>();
};

template <class Sig>
void PushDelegateMetatable(lua_State* L);

template <class Sig>
DelegateValue<Sig>* ToDelegateValue(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(DelegateValue<Sig>))
    return nullptr;
  auto* value = static_cast<DelegateValue<Sig>*>(lua_touserdata(L, index));
  return value->tag == TypeKey<DelegateValue<Sig>>() ? value : nullptr;
}

template <class Sig>
Delegate<Sig>* ToDelegate(lua_State* L, int index) {
  DelegateValue<Sig>* value = ToDelegateValue<Sig>(L, index);
  return value ? &value->value : nullptr;
}

}  // namespace detail

template <class R, class... A>
struct Stack<Delegate<R(A...)>> {
  using Value = Delegate<R(A...)>;
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const Value& value) {
    new (lua_newuserdata(L, sizeof(detail::DelegateValue<R(A...)>))) detail::DelegateValue<R(A...)>{value};
    detail::PushDelegateMetatable<R(A...)>(L);
    lua_setmetatable(L, -2);
  }
  static Value Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return Value();
    if (lua_isfunction(L, index)) {
      return Value(std::make_shared<LuaListener<R(A...)>>(Function::FromStack(L, index)));
    }
    if (Value* value = detail::ToDelegate<R(A...)>(L, index)) return *value;
    ThrowArgError(index, Name(L));
  }
  static int Match(lua_State* L, int index) {
    if (lua_isfunction(L, index) || detail::ToDelegate<R(A...)>(L, index)) return kExact;
    return lua_isnil(L, index) ? kConvertible : kNoMatch;
  }
  static std::string Name(lua_State* L) {
    detail::PushDelegateMetatable<R(A...)>(L);
    lua_getfield(L, -1, "__name");
    std::string name = lua_isstring(L, -1) ? lua_tostring(L, -1) : "delegate";
    lua_pop(L, 2);
    return name + " or function";
  }
};

template <class R, class... A>
struct Stack<std::function<R(A...)>> {
  static constexpr bool kByReference = false;
  static std::function<R(A...)> Get(lua_State* L, int index) {
    if (lua_isnil(L, index)) return nullptr;
    return [function = Function::FromStack(L, index)](A... args) -> R {
      return function.template Call<R>(args...);
    };
  }
  static int Match(lua_State* L, int index) {
    if (lua_isfunction(L, index)) return kExact;
    return lua_isnil(L, index) ? kConvertible : kNoMatch;
  }
  static std::string Name(lua_State*) { return "function"; }
};

namespace detail {

// The delegate that is argument 1 of its metamethods; a Lua error when it is none.
template <class Sig>
Delegate<Sig>& DelegateAt(lua_State* L) {
  Delegate<Sig>* value = ToDelegate<Sig>(L, 1);
  if (!value) luaL_argerror(L, 1, "delegate expected");
  return *value;
}

template <class R, class... A>
int CallDelegate(lua_State* L) {
  const Delegate<R(A...)>& value = DelegateAt<R(A...)>(L);
  return Protect(L, &FormatMethodArgError, [L, &value] {
    return InvokeFunction(L, 2, [&value](A... args) -> R { return value.Invoke(args...); });
  });
}

template <class Sig>
int AddDelegates(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L] {
    Stack<Delegate<Sig>>::Push(L, Stack<Delegate<Sig>>::Get(L, 1) + Stack<Delegate<Sig>>::Get(L, 2));
    return 1;
  });
}

template <class Sig>
int SubtractDelegates(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L] {
    Stack<Delegate<Sig>>::Push(L, Stack<Delegate<Sig>>::Get(L, 1) - Stack<Delegate<Sig>>::Get(L, 2));
    return 1;
  });
}

template <class Sig>
int CountDelegates(lua_State* L) {
  lua_pushinteger(L, static_cast<lua_Integer>(DelegateAt<Sig>(L).size()));
  return 1;
}

template <class Sig>
int DelegateToString(lua_State* L) {
  const size_t listeners = DelegateAt<Sig>(L).size();
  lua_getmetatable(L, 1);
  lua_getfield(L, -1, "__name");
  lua_pushfstring(L, "%s: %d listeners", lua_isstring(L, -1) ? lua_tostring(L, -1) : "delegate",
                  static_cast<int>(listeners));
  return 1;
}

template <class Sig>
int CollectDelegate(lua_State* L) {
  if (DelegateValue<Sig>* value = ToDelegateValue<Sig>(L, 1)) {
    value->tag = nullptr;
    std::destroy_at(value);
  }
  return 0;
}

template <class Sig, lua_CFunction F>
void SetMetamethod(lua_State* L, const char* event) {
  lua_pushstring(L, event);
  lua_pushcclosure(L, F, 1);
  lua_setfield(L, -2, event);
}

template <class Sig>
struct DelegateCallOf;
template <class R, class... A>
struct DelegateCallOf<R(A...)> {
  static constexpr lua_CFunction kCall = &CallDelegate<R, A...>;
};

// Pushes the metatable of delegate values of this signature, creating it on first use.
template <class Sig>
void PushDelegateMetatable(lua_State* L) {
  lua_pushlightuserdata(L, const_cast<void*>(TypeKey<DelegateValue<Sig>>()));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_createtable(L, 0, 8);
  SetMetamethod<Sig, DelegateCallOf<Sig>::kCall>(L, "__call");
  SetMetamethod<Sig, &AddDelegates<Sig>>(L, "__add");
  SetMetamethod<Sig, &SubtractDelegates<Sig>>(L, "__sub");
  SetMetamethod<Sig, &CountDelegates<Sig>>(L, "__len");
  SetMetamethod<Sig, &DelegateToString<Sig>>(L, "__tostring");
  SetMetamethod<Sig, &CollectDelegate<Sig>>(L, "__gc");
  lua_pushboolean(L, false);
  lua_setfield(L, -2, "__metatable");
  lua_pushlightuserdata(L, const_cast<void*>(TypeKey<DelegateValue<Sig>>()));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// The delegate type table's __call: DelegateType(fn) builds a delegate value.
template <class Sig>
int NewDelegate(lua_State* L) {
  return Protect(L, &FormatMethodArgError, [L] {
    Stack<Delegate<Sig>>::Push(L, Stack<Delegate<Sig>>::Get(L, 2));
    return 1;
  });
}

template <class Sig>
void BindDelegateType(lua_State* L, std::string_view name) {
  PushDelegateMetatable<Sig>(L);
  lua_pushlstring(L, name.data(), name.size());
  lua_setfield(L, -2, "__name");
  lua_pop(L, 1);
  PushGlobalTable(L, name);
  lua_createtable(L, 0, 1);
  lua_pushlstring(L, name.data(), name.size());
  lua_pushcclosure(L, &NewDelegate<Sig>, 1);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

}  // namespace detail
}  // namespace engine::lua
