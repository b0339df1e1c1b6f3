// Stack<T> for bound classes.
//
// Engine objects (T derives from engine::Object) cross by identity as T*, T&, Handle<T>, and, when a
// script is to own a new object, std::shared_ptr<T> or std::unique_ptr<T> results. nil is a null
// pointer; a destroyed object used as an argument raises "object has been destroyed".
//
// Records (any other class type without a conversion of its own) cross as T (pushed as a copy),
// std::shared_ptr<T> (shared, so script changes are seen by the host), T* (not owned: the pointee must
// outlive the state) and T& / const T& parameters (the boxed instance itself).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/lua/object_box.h"
#include "engine/lua/stack.h"
#include "engine/scene/object.h"

namespace engine::lua {

template <class T>
concept EngineObject = std::is_base_of_v<Object, std::remove_cv_t<T>>;

namespace detail {

// A per-type name for the instance metatable in the registry.
template <class T>
const char* RegistryName() {
  static const std::string name = std::string("tabla.class:") + typeid(T).name();
  return name.c_str();
}

// The box at `index` when it is an instance of T's class exactly.
template <class T>
Box* ExactBox(lua_State* L, int index) {
  Box* box = ToBox(L, index);
  return box && box->cls->key == TypeKey<std::remove_cv_t<T>>() ? box : nullptr;
}

template <class T>
Box* CheckBox(lua_State* L, int index, ClassKind kind) {
  Box* box = ToBox(L, index);
  if (!box || box->cls->kind != kind || !box->cls->IsA(TypeKey<std::remove_cv_t<T>>())) {
    ThrowArgError(index, ClassName(L, TypeKey<std::remove_cv_t<T>>()));
  }
  return box;
}

template <class T>
int MatchBox(lua_State* L, int index, bool nil_fits) {
  if (nil_fits && lua_isnil(L, index)) return kConvertible;
  Box* box = ToBox(L, index);
  return box && box->cls->IsA(TypeKey<std::remove_cv_t<T>>()) ? kExact : kNoMatch;
}

}  // namespace detail

template <class T>
requires EngineObject<T>
struct Stack<T> {
  static constexpr bool kByReference = true;
  static void Push(lua_State* L, const T& object) {
    PushObject(L, const_cast<std::remove_cv_t<T>*>(&object), TypeKey<std::remove_cv_t<T>>());
  }
  static T& Get(lua_State* L, int index) {
    Box* box = detail::ExactBox<T>(L, index);
    if (!box) box = detail::CheckBox<T>(L, index, ClassKind::kEngineObject);
    Object* object = box->handle.get();
    if (!object) throw ObjectDestroyed();
    return *static_cast<T*>(object);
  }
  static int Match(lua_State* L, int index) { return detail::MatchBox<T>(L, index, false); }
  static std::string Name(lua_State* L) { return ClassName(L, TypeKey<std::remove_cv_t<T>>()); }
};

template <class T>
requires EngineObject<T>
struct Stack<T*> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, T* object) {
    PushObject(L, const_cast<std::remove_cv_t<T>*>(object), TypeKey<std::remove_cv_t<T>>());
  }
  static T* Get(lua_State* L, int index) { return lua_isnil(L, index) ? nullptr : &Stack<T>::Get(L, index); }
  static int Match(lua_State* L, int index) { return detail::MatchBox<T>(L, index, true); }
  static std::string Name(lua_State* L) { return Stack<T>::Name(L); }
};

template <class T>
requires EngineObject<T>
struct Stack<Handle<T>> {
  static constexpr bool kByReference = false;
  // A dead handle pushes nil.
  static void Push(lua_State* L, const Handle<T>& handle) { Stack<T*>::Push(L, handle.get()); }
  static Handle<T> Get(lua_State* L, int index) { return Handle<T>(Stack<T*>::Get(L, index)); }
  static int Match(lua_State* L, int index) { return Stack<T*>::Match(L, index); }
  static std::string Name(lua_State* L) { return Stack<T>::Name(L); }
};

// Results only: the new userdata owns the object.
template <class T>
requires EngineObject<T>
struct Stack<std::shared_ptr<T>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, std::shared_ptr<T> object) {
    PushOwnedObject(L, std::const_pointer_cast<std::remove_cv_t<T>>(std::move(object)),
                    TypeKey<std::remove_cv_t<T>>());
  }
  static std::string Name(lua_State* L) { return Stack<T>::Name(L); }
};

template <class T>
struct Stack<std::unique_ptr<T>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, std::unique_ptr<T> value) {
    Stack<std::shared_ptr<T>>::Push(L, std::shared_ptr<T>(std::move(value)));
  }
  static std::string Name(lua_State* L) { return Stack<T>::Name(L); }
};

// Records.
template <class T>
struct Stack {
  static_assert(std::is_class_v<T>, "this type has no Lua conversion");
  static constexpr bool kByReference = true;
  static void Push(lua_State* L, const T& value) {
    auto copy = std::make_shared<T>(value);
    T* self = copy.get();
    PushRecord(L, std::move(copy), self, TypeKey<T>());
  }
  static void Push(lua_State* L, T&& value) {
    auto moved = std::make_shared<T>(std::move(value));
    T* self = moved.get();
    PushRecord(L, std::move(moved), self, TypeKey<T>());
  }
  static T& Get(lua_State* L, int index) {
    if (Box* box = detail::ExactBox<T>(L, index)) return *static_cast<T*>(box->self);
    return *static_cast<T*>(RecordSelf(*detail::CheckBox<T>(L, index, ClassKind::kRecord), TypeKey<T>()));
  }
  static int Match(lua_State* L, int index) { return detail::MatchBox<T>(L, index, false); }
  static std::string Name(lua_State* L) { return ClassName(L, TypeKey<T>()); }
};

template <class T>
struct Stack<T*> {
  using Record = std::remove_cv_t<T>;
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, T* value) {
    if (!value) {
      lua_pushnil(L);
      return;
    }
    PushRecord(L, nullptr, const_cast<Record*>(value), TypeKey<Record>());
  }
  static T* Get(lua_State* L, int index) {
    return lua_isnil(L, index) ? nullptr : &Stack<Record>::Get(L, index);
  }
  static int Match(lua_State* L, int index) { return detail::MatchBox<Record>(L, index, true); }
  static std::string Name(lua_State* L) { return Stack<Record>::Name(L); }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
  using Record = std::remove_cv_t<T>;
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, std::shared_ptr<T> value) {
    if (!value) {
      lua_pushnil(L);
      return;
    }
    auto* self = const_cast<Record*>(value.get());
    PushRecord(L, std::const_pointer_cast<Record>(std::move(value)), self, TypeKey<Record>());
  }
  // Shares the box's ownership; a box without ownership gives a non-owning pointer.
  static std::shared_ptr<T> Get(lua_State* L, int index) {
    if (lua_isnil(L, index)) return nullptr;
    Box* box = detail::CheckBox<Record>(L, index, ClassKind::kRecord);
    return std::shared_ptr<T>(box->owner, static_cast<T*>(RecordSelf(*box, TypeKey<Record>())));
  }
  static int Match(lua_State* L, int index) { return detail::MatchBox<Record>(L, index, true); }
  static std::string Name(lua_State* L) { return Stack<Record>::Name(L); }
};

}  // namespace engine::lua
