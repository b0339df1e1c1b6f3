// Binder and ClassBuilder: describe host classes, functions, enums and delegate types to a State.
//
//   lua::Binder bind(state);
//   bind.Class<TcpClient>("Velmora.TCP.TcpClient")        // engine object or record class
//       .Base<Client>()                                   // a base bound before
//       .Constructor<std::string, int>()                  // TcpClient(host, port) or TcpClient.New(...)
//       .Method<&TcpClient::Send>("Send")                 // client:Send(bytes)
//       .Method<lua::Select<bool()>(&TcpClient::Connect),
//               lua::Select<bool(std::string, int)>(&TcpClient::Connect)>("Connect")  // overloads
//       .Property<&TcpClient::connected>("connected")     // getter only: read-only
//       .Field<&TcpClient::timeout>("timeout")            // read/write
//       .StaticField<&TcpClient::count>("Count", lua::ReadOnly)
//       .StaticProperty<&GetLevel, &SetLevel>("Level")
//       .StaticMethod<&TcpClient::Find>("Find")           // TcpClient.Find(...)
//       .Indexer<&TcpClient::Option>();                   // client[key] for keys that are no member
//   bind.Enum<Direction>("SpringDirection", {{"Head", Direction::kHead}, {"Tail", Direction::kTail}});
//   bind.Function<&Md5>("Dravik.Util.md5");
//   bind.DelegateType<void(int, std::string)>("CorvanaDelegates.ObjectDelegate");
//
// The bound callables are template arguments, so every thunk calls them directly. Methods are member
// function pointers or captureless lambdas whose first parameter is the instance (T&, const T&, T*);
// properties take such getters and setters. Several callables for one name make an overload set
// (resolved by argument count and Lua types). Binding the same class again adds members.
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

template <auto P>
int StaticFieldGetter(lua_State* L) {
  return Protect(L, &FormatStaticValueError, [L] {
    StackOf<decltype(*P)>::Push(L, *P);
    return 1;
  });
}

template <auto P>
int StaticFieldSetter(lua_State* L) {
  return Protect(L, &FormatStaticValueError, [L] {
    *P = StackOf<decltype(*P)>::Get(L, 1);
    return 0;
  });
}

template <auto G>
int StaticPropertyGetter(lua_State* L) {
  return Protect(L, &FormatStaticValueError, [L] { return PushReturn(L, G()); });
}

template <auto S>
int StaticPropertySetter(lua_State* L) {
  return Protect(L, &FormatStaticValueError, [L] {
    using Value = typename FirstOf<typename Signature<decltype(S)>::Params>::type;
    S(StackOf<Value>::Get(L, 1));
    return 0;
  });
}

template <class T, auto M>
int FieldGetter(lua_State* L) {
  return Protect(L, &FormatMethodArgError, [L] {
    T& self = Stack<T>::Get(L, 1);
    StackOf<decltype(self.*M)>::Push(L, self.*M);
    return 1;
  });
}

template <class T, auto M>
int FieldSetter(lua_State* L) {
  return Protect(L, &FormatInstanceValueError, [L] {
    T& self = Stack<T>::Get(L, 1);
    self.*M = StackOf<decltype(self.*M)>::Get(L, 2);
    return 0;
  });
}

template <class T, auto G>
int PropertyGetter(lua_State* L) {
  return Protect(L, &FormatMethodArgError, [L] {
    T& self = Stack<T>::Get(L, 1);
    return PushReturn(L, MethodShape<decltype(G)>::Call(G, self));
  });
}

template <class T, auto S>
int PropertySetter(lua_State* L) {
  return Protect(L, &FormatInstanceValueError, [L] {
    T& self = Stack<T>::Get(L, 1);
    using Value = typename FirstOf<typename MethodShape<decltype(S)>::Params>::type;
    MethodShape<decltype(S)>::Call(S, self, StackOf<Value>::Get(L, 2));
    return 0;
  });
}

template <class T>
constexpr bool kIsConstMember = false;
template <class V, class C>
constexpr bool kIsConstMember<V C::*> = std::is_const_v<V>;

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

  // One constructor form, creating the instance from these argument types.
  template <class... A>
  ClassBuilder& Constructor() {
    return Constructors<&detail::Make<T, A...>>();
  }
  // Constructor forms as factories returning T, std::shared_ptr<T> or std::unique_ptr<T>.
  template <auto... F>
  ClassBuilder& Constructors() {
    PushThunk(L_, &DropFirstArgument<FunctionThunkOf<F...>()>, cls_.name);
    PushThunk(L_, FunctionThunkOf<F...>(), cls_.name + ".New");
    detail::SetConstructor(L_, cls_);
    return *this;
  }

  template <auto... F>
  ClassBuilder& Method(const char* name) {
    PushThunk(L_, MethodThunkOf<T, F...>(), Qualified(name));
    detail::SetMethod(L_, cls_, name);
    return *this;
  }

  template <auto... F>
  ClassBuilder& StaticMethod(const char* name) {
    PushThunk(L_, FunctionThunkOf<F...>(), Qualified(name));
    detail::SetStaticMethod(L_, cls_, name);
    return *this;
  }

  template <auto M>
  ClassBuilder& Field(const char* name) {
    PushThunk(L_, &detail::FieldGetter<T, M>, Qualified(name));
    detail::SetGetter(L_, cls_, name, false);
    if constexpr (detail::kIsConstMember<decltype(M)>) {
      detail::SetReadOnly(L_, cls_, name, false);
    } else {
      PushThunk(L_, &detail::FieldSetter<T, M>, Qualified(name));
      detail::SetSetter(L_, cls_, name, false);
    }
    return *this;
  }
  template <auto M>
  ClassBuilder& Field(const char* name, ReadOnlyTag) {
    PushThunk(L_, &detail::FieldGetter<T, M>, Qualified(name));
    detail::SetGetter(L_, cls_, name, false);
    detail::SetReadOnly(L_, cls_, name, false);
    return *this;
  }

  // F(self, key) answers instance[key] for every key that names no member (read only).
  template <auto F>
  ClassBuilder& Indexer() {
    PushThunk(L_, MethodThunkOf<T, F>(), cls_.name + "[]");
    detail::SetIndexer(L_, cls_);
    return *this;
  }

  // A getter alone makes a read-only property.
  template <auto G, auto S = nullptr>
  ClassBuilder& Property(const char* name) {
    PushThunk(L_, &detail::PropertyGetter<T, G>, Qualified(name));
    detail::SetGetter(L_, cls_, name, false);
    if constexpr (std::is_same_v<decltype(S), std::nullptr_t>) {
      detail::SetReadOnly(L_, cls_, name, false);
    } else {
      PushThunk(L_, &detail::PropertySetter<T, S>, Qualified(name));
      detail::SetSetter(L_, cls_, name, false);
    }
    return *this;
  }

  // P points to a variable with static storage.
  template <auto P>
  ClassBuilder& StaticField(const char* name) {
    PushThunk(L_, &detail::StaticFieldGetter<P>, Qualified(name));
    detail::SetGetter(L_, cls_, name, true);
    if constexpr (std::is_const_v<std::remove_pointer_t<decltype(P)>>) {
      detail::SetReadOnly(L_, cls_, name, true);
    } else {
      PushThunk(L_, &detail::StaticFieldSetter<P>, Qualified(name));
      detail::SetSetter(L_, cls_, name, true);
    }
    return *this;
  }
  template <auto P>
  ClassBuilder& StaticField(const char* name, ReadOnlyTag) {
    PushThunk(L_, &detail::StaticFieldGetter<P>, Qualified(name));
    detail::SetGetter(L_, cls_, name, true);
    detail::SetReadOnly(L_, cls_, name, true);
    return *this;
  }

  template <auto G, auto S = nullptr>
  ClassBuilder& StaticProperty(const char* name) {
    PushThunk(L_, &detail::StaticPropertyGetter<G>, Qualified(name));
    detail::SetGetter(L_, cls_, name, true);
    if constexpr (std::is_same_v<decltype(S), std::nullptr_t>) {
      detail::SetReadOnly(L_, cls_, name, true);
    } else {
      PushThunk(L_, &detail::StaticPropertySetter<S>, Qualified(name));
      detail::SetSetter(L_, cls_, name, true);
    }
    return *this;
  }

  const ClassInfo& info() const { return cls_; }

 private:
  template <class B>
  static void* UpCast(void* self) {
    return static_cast<B*>(static_cast<T*>(self));
  }
  std::string Qualified(const char* name) const { return cls_.name + "." + name; }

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
    return ClassBuilder<T>(
        L_, detail::DeclareClass(L_, TypeKey<T>(), detail::RegistryName<T>(), typeid(T), kind, name));
  }

  template <auto... F>
  Binder& Function(std::string_view name) {
    PushThunk(L_, FunctionThunkOf<F...>(), std::string(name));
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
