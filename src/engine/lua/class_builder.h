// Binder and ClassBuilder: describe host classes, functions, enums and delegate types to a State.
//
//   lua::Binder bind(state);
//   bind.Class<TcpClient>("Velmora.TCP.TcpClient")      // engine object or record class
//       .Base<Client>()                                 // a base bound before
//       .Constructor<std::string, int>()                // TcpClient(host, port) or TcpClient.New(...)
//       .Method("Send", &TcpClient::Send)               // client:Send(bytes)
//       .Method("Connect", lua::Select<bool()>(&TcpClient::Connect),
//               lua::Select<bool(std::string, int)>(&TcpClient::Connect))   // overloads
//       .Property("connected", &TcpClient::connected)   // read-only: getter only
//       .Field("timeout", &TcpClient::timeout)          // read/write
//       .StaticField("Count", &TcpClient::count, lua::ReadOnly)
//       .StaticProperty("Level", &GetLevel, &SetLevel)
//       .StaticMethod("Find", &TcpClient::Find);        // TcpClient.Find(...)
//   bind.Enum<Direction>("SpringDirection", {{"Head", Direction::kHead}, {"Tail", Direction::kTail}});
//   bind.Function("Dravik.Util.md5", &Md5);
//   bind.DelegateType<void(int, std::string)>("CorvanaDelegates.ObjectDelegate");
//
// Methods are member function pointers or callables whose first parameter is the instance (T&,
// const T&, T*); properties take such getters and setters. A name given several callables is an
// overload set (resolved by argument count and Lua types). Binding the same class again adds members.
#pragma once

#include <initializer_list>
#include <lua.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/lua/class_tables.h"
#include "engine/lua/delegate_stack.h"
#include "engine/lua/object_stack.h"
#include "engine/lua/state.h"
#include "engine/lua/thunk.h"

namespace engine::lua {

struct ReadOnlyTag {};
inline constexpr ReadOnlyTag ReadOnly{};

// Picks one of several overloads: lua::Select<void(int)>(&Foo::Send), lua::Select<int(int) const>(...).
template <class Sig, class C>
constexpr auto Select(Sig C::*member) {
  return member;
}
template <class Sig>
constexpr auto Select(Sig* function) {
  return function;
}

namespace detail {

template <class List>
struct FirstOf;
template <class H, class... T>
struct FirstOf<TypeList<H, T...>> {
  using type = H;
};

template <class T, class... A>
std::shared_ptr<T> Make(A... args) {
  return std::make_shared<T>(std::move(args)...);
}

template <class V>
struct StaticFieldAccessor : Accessor {
  StaticFieldAccessor(V* target, bool writable)
      : Accessor{&Get, writable && !std::is_const_v<V> ? &Set : nullptr}, target(target) {}
  static int Get(lua_State* L, const Accessor& self) {
    StackOf<V>::Push(L, *static_cast<const StaticFieldAccessor&>(self).target);
    return 1;
  }
  static void Set(lua_State* L, const Accessor& self, int value_index) {
    if constexpr (!std::is_const_v<V>) {
      *static_cast<const StaticFieldAccessor&>(self).target = StackOf<V>::Get(L, value_index);
    }
  }
  V* target;
};

template <class G, class S>
struct StaticPropertyAccessor : Accessor {
  static constexpr bool kWritable = !std::is_same_v<S, std::nullptr_t>;
  StaticPropertyAccessor(G getter, S setter)
      : Accessor{&Get, kWritable ? &Set : nullptr}, getter(std::move(getter)), setter(std::move(setter)) {}
  static int Get(lua_State* L, const Accessor& self) {
    return PushReturn(L, static_cast<const StaticPropertyAccessor&>(self).getter());
  }
  static void Set(lua_State* L, const Accessor& self, int value_index) {
    if constexpr (kWritable) {
      using Value = typename FirstOf<typename Signature<S>::Params>::type;
      static_cast<const StaticPropertyAccessor&>(self).setter(StackOf<Value>::Get(L, value_index));
    }
  }
  G getter;
  S setter;
};

template <class T, class V, class C>
struct FieldAccessor : Accessor {
  FieldAccessor(V C::*member, bool writable)
      : Accessor{&Get, writable && !std::is_const_v<V> ? &Set : nullptr}, member(member) {}
  static int Get(lua_State* L, const Accessor& self) {
    T& instance = Stack<T>::Get(L, 1);
    StackOf<V>::Push(L, instance.*static_cast<const FieldAccessor&>(self).member);
    return 1;
  }
  static void Set(lua_State* L, const Accessor& self, int value_index) {
    if constexpr (!std::is_const_v<V>) {
      T& instance = Stack<T>::Get(L, 1);
      instance.*static_cast<const FieldAccessor&>(self).member = StackOf<V>::Get(L, value_index);
    }
  }
  V C::*member;
};

template <class T, class G, class S>
struct PropertyAccessor : Accessor {
  static constexpr bool kWritable = !std::is_same_v<S, std::nullptr_t>;
  PropertyAccessor(G getter, S setter)
      : Accessor{&Get, kWritable ? &Set : nullptr}, getter(std::move(getter)), setter(std::move(setter)) {}
  static int Get(lua_State* L, const Accessor& self) {
    T& instance = Stack<T>::Get(L, 1);
    return PushReturn(L, MethodShape<G>::Call(static_cast<const PropertyAccessor&>(self).getter, instance));
  }
  static void Set(lua_State* L, const Accessor& self, int value_index) {
    if constexpr (kWritable) {
      T& instance = Stack<T>::Get(L, 1);
      using Value = typename FirstOf<typename MethodShape<S>::Params>::type;
      MethodShape<S>::Call(static_cast<const PropertyAccessor&>(self).setter, instance,
                           StackOf<Value>::Get(L, value_index));
    }
  }
  G getter;
  S setter;
};

// Pushes the thunk of a static function or overload set.
template <class... F>
void PushFunction(lua_State* L, const std::string& name, F... forms) {
  static_assert(sizeof...(F) > 0);
  if constexpr (sizeof...(F) == 1) {
    PushThunk(L, &FunctionThunk<F...>, forms..., name);
  } else {
    PushThunk(L, &OverloadThunk<F...>, std::tuple<F...>(forms...), name);
  }
}

template <class... F>
void PushCallFromClassTable(lua_State* L, const std::string& name, F... forms) {
  if constexpr (sizeof...(F) == 1) {
    PushThunk(L, &DropFirstArgument<&FunctionThunk<F...>>, forms..., name);
  } else {
    PushThunk(L, &DropFirstArgument<&OverloadThunk<F...>>, std::tuple<F...>(forms...), name);
  }
}

int RefuseEnumWrite(lua_State* L);

// Binds engine::Object as the unnamed root of every engine object class: `obj.name` (read/write) and
// `obj:GetInstanceID()`.
void BindRootObjectClass(lua_State* L);

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(lua_State* L, ClassInfo& cls) : L_(L), cls_(cls) {}

  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    const ClassInfo* base = FindClass(L_, TypeKey<B>());
    if (!base) throw std::logic_error("bind the base class of " + cls_.name + " first");
    detail::SetBase(L_, cls_, *base, &UpCast<B>);
    return *this;
  }

  // One constructor form, creating the instance with these argument types.
  template <class... A>
  ClassBuilder& Constructor() {
    return Constructors(&detail::Make<T, A...>);
  }
  // Constructor forms as factories returning T, std::shared_ptr<T> or std::unique_ptr<T>.
  template <class... F>
  ClassBuilder& Constructors(F... factories) {
    detail::PushCallFromClassTable(L_, cls_.name, factories...);
    detail::PushFunction(L_, cls_.name + ".New", factories...);
    detail::SetConstructor(L_, cls_);
    return *this;
  }

  template <class... F>
  ClassBuilder& Method(const char* name, F... forms) {
    static_assert(sizeof...(F) > 0);
    const std::string qualified = cls_.name + "." + name;
    if constexpr (sizeof...(F) == 1) {
      PushThunk(L_, &MethodThunk<T, F...>, forms..., qualified);
    } else {
      PushThunk(L_, &MethodOverloadThunk<T, F...>, std::tuple<F...>(forms...), qualified);
    }
    detail::SetMethod(L_, cls_, name);
    return *this;
  }

  template <class... F>
  ClassBuilder& StaticMethod(const char* name, F... forms) {
    detail::PushFunction(L_, cls_.name + "." + name, forms...);
    detail::SetStaticMethod(L_, cls_, name);
    return *this;
  }

  template <class V, class C>
  ClassBuilder& Field(const char* name, V C::*member) {
    return AddField(name, member, true);
  }
  template <class V, class C>
  ClassBuilder& Field(const char* name, V C::*member, ReadOnlyTag) {
    return AddField(name, member, false);
  }

  template <class G>
  ClassBuilder& Property(const char* name, G getter) {
    return Property(name, std::move(getter), nullptr);
  }
  template <class G, class S>
  ClassBuilder& Property(const char* name, G getter, S setter) {
    NewUserdata<detail::PropertyAccessor<T, G, S>>(L_, std::move(getter), std::move(setter));
    detail::SetAccessor(L_, cls_, name, false);
    return *this;
  }

  template <class V>
  ClassBuilder& StaticField(const char* name, V* target) {
    return AddStaticField(name, target, true);
  }
  template <class V>
  ClassBuilder& StaticField(const char* name, V* target, ReadOnlyTag) {
    return AddStaticField(name, target, false);
  }

  template <class G>
  ClassBuilder& StaticProperty(const char* name, G getter) {
    return StaticProperty(name, std::move(getter), nullptr);
  }
  template <class G, class S>
  ClassBuilder& StaticProperty(const char* name, G getter, S setter) {
    NewUserdata<detail::StaticPropertyAccessor<G, S>>(L_, std::move(getter), std::move(setter));
    detail::SetAccessor(L_, cls_, name, true);
    return *this;
  }

  const ClassInfo& info() const { return cls_; }

 private:
  template <class B>
  static void* UpCast(void* self) {
    return static_cast<B*>(static_cast<T*>(self));
  }

  template <class V, class C>
  ClassBuilder& AddField(const char* name, V C::*member, bool writable) {
    static_assert(std::is_base_of_v<C, T>);
    NewUserdata<detail::FieldAccessor<T, V, C>>(L_, member, writable);
    detail::SetAccessor(L_, cls_, name, false);
    return *this;
  }

  template <class V>
  ClassBuilder& AddStaticField(const char* name, V* target, bool writable) {
    NewUserdata<detail::StaticFieldAccessor<V>>(L_, target, writable);
    detail::SetAccessor(L_, cls_, name, true);
    return *this;
  }

  lua_State* L_;
  ClassInfo& cls_;
};

class Binder {
 public:
  explicit Binder(State& state) : L_(state.L()) {}

  template <class T>
  ClassBuilder<T> Class(std::string_view name) {
    static_assert(std::is_class_v<T>);
    constexpr ClassKind kind = EngineObject<T> ? ClassKind::kEngineObject : ClassKind::kRecord;
    return ClassBuilder<T>(L_, detail::DeclareClass(L_, TypeKey<T>(), typeid(T), kind, name));
  }

  template <class... F>
  Binder& Function(std::string_view name, F... forms) {
    detail::PushFunction(L_, std::string(name), forms...);
    detail::SetGlobal(L_, name);
    return *this;
  }

  // A table of integers; writing a new key into it is an error.
  template <class E>
  Binder& Enum(std::string_view name, std::initializer_list<std::pair<const char*, E>> values) {
    lua_createtable(L_, 0, static_cast<int>(values.size()));
    for (const auto& [key, value] : values) {
      Stack<E>::Push(L_, value);
      lua_setfield(L_, -2, key);
    }
    lua_createtable(L_, 0, 1);
    lua_pushcfunction(L_, &detail::RefuseEnumWrite);
    lua_setfield(L_, -2, "__newindex");
    lua_setmetatable(L_, -2);
    detail::SetGlobal(L_, name);
    return *this;
  }

  // Makes `name(fn)` build a delegate of this signature from a Lua function.
  template <class Sig>
  Binder& DelegateType(std::string_view name) {
    detail::BindDelegateType<Sig>(L_, name);
    return *this;
  }

 private:
  lua_State* L_;
};

}  // namespace engine::lua
