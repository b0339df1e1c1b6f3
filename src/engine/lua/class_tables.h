// The Lua tables behind a bound class, and the metamethods that read them.
//
// Instances: __index is a small Lua function that looks the key up in the methods table, then in the
// getters table (calling the getter with the instance), then calls the class's indexer when it has one;
// __newindex calls the key's setter. Class
// tables hold the static methods and the constructor raw; their __index and __newindex call static
// getters and setters. Being Lua functions, these lookups are compiled by the JIT and only the bound
// C++ function itself is a C call. Lookups that miss go on to the base class; unknown keys read as
// nil, and writing one, or writing a read-only member, is an error.
#pragma once

#include <lua.hpp>
#include <string_view>
#include <typeindex>

#include "engine/lua/class_registry.h"

namespace engine::lua::detail {

void InitClassTables(lua_State* L);

// Creates class `name` (or returns it when `key` is already bound). A global class has its class
// table at the dotted path, reusing a table already there.
ClassInfo& DeclareClass(lua_State* L, const void* key, const char* registry_name, std::type_index type,
                        ClassKind kind, std::string_view name, bool global = true);
void SetBase(lua_State* L, ClassInfo& cls, const ClassInfo& base, void* (*to_base)(void*));

// Each pops the function on top of the stack into the class.
void SetMethod(lua_State* L, const ClassInfo& cls, const char* name);
void SetStaticMethod(lua_State* L, const ClassInfo& cls, const char* name);
void SetGetter(lua_State* L, const ClassInfo& cls, const char* name, bool is_static);
void SetSetter(lua_State* L, const ClassInfo& cls, const char* name, bool is_static);
// Pops the function that instances call as indexer(self, key) for keys that are no member.
void SetIndexer(lua_State* L, const ClassInfo& cls);
// Makes writes of the member an error.
void SetReadOnly(lua_State* L, const ClassInfo& cls, const char* name, bool is_static);
// Pops `Class.New` (arguments from 1) and then the class table's __call (arguments from 2).
void SetConstructor(lua_State* L, const ClassInfo& cls);

// Pushes the table at a dotted global path, creating missing tables.
void PushGlobalTable(lua_State* L, std::string_view path);
// Pops the value on top into the dotted global path.
void SetGlobal(lua_State* L, std::string_view path);

}  // namespace engine::lua::detail
