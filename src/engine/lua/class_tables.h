// The Lua tables behind a bound class, and the metamethods that read them.
//
// Instances: the metatable's __index is a small Lua function that looks a key up in the methods table,
// then in the getters table (calling the getter with the instance), so method calls never leave the
// VM before the method itself; __newindex finds the key's accessor. Class tables hold the static
// methods and the constructor raw; their __index and __newindex find static accessors. Lookups that
// miss go on to the base class; unknown keys read as nil, and writing one is an error.
#pragma once

#include <lua.hpp>
#include <string_view>
#include <typeindex>

#include "engine/lua/class_registry.h"

namespace engine::lua {

// A field or property: `get` pushes its value (an instance accessor finds the instance at index 1),
// `set` stores the value at `value_index`; a read-only member has no `set`. Bound members derive from
// it with their payload.
struct Accessor {
  int (*get)(lua_State* L, const Accessor& self);
  void (*set)(lua_State* L, const Accessor& self, int value_index);
};

namespace detail {

void InitClassTables(lua_State* L);

// Creates class `name` (or returns it when `key` is already bound). A global class has its class
// table at the dotted path, reusing a table already there.
ClassInfo& DeclareClass(lua_State* L, const void* key, std::type_index type, ClassKind kind,
                        std::string_view name, bool global = true);
void SetBase(lua_State* L, ClassInfo& cls, const ClassInfo& base, void* (*to_base)(void*));

// Each pops the value on top of the stack into the class.
void SetMethod(lua_State* L, const ClassInfo& cls, const char* name);
void SetStaticMethod(lua_State* L, const ClassInfo& cls, const char* name);
void SetAccessor(lua_State* L, const ClassInfo& cls, const char* name, bool is_static);
// Pops `Class.New` (arguments from 1) and then the class table's __call (arguments from 2).
void SetConstructor(lua_State* L, const ClassInfo& cls);

// Pushes the table at a dotted global path, creating missing tables.
void PushGlobalTable(lua_State* L, std::string_view path);
// Pops the value on top into the dotted global path.
void SetGlobal(lua_State* L, std::string_view path);

}  // namespace detail
}  // namespace engine::lua
