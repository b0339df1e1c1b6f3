// ClassInfo and ClassRegistry: the bound classes of one state.
//
// A bound class is either an engine object class (a subclass of engine::Object, handed to scripts by
// identity through weak handles) or a record class (a plain host type, held by value or shared
// ownership). Its Lua side is a set of tables in the state's registry: the class table scripts see
// (constructors, static members), the metatable of its instances, and the tables of instance methods,
// getters and setters and of static getters and setters. A class may name one bound base class;
// lookups that miss go on to the base.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine::lua {

enum class ClassKind { kEngineObject, kRecord };

struct ClassInfo {
  std::string name;  // the qualified Lua name, "Velmora.TCP.TcpClient"
  const void* key = nullptr;
  // The instance metatable's name in the registry.
  const char* registry_name = nullptr;
  ClassKind kind = ClassKind::kRecord;
  const ClassInfo* base = nullptr;
  // Records: converts a pointer to this class into a pointer to `base`.
  void* (*to_base)(void*) = nullptr;

  int table_ref = LUA_NOREF;           // the class table: static methods, the constructor
  int metatable_ref = LUA_NOREF;       // the metatable of instances
  int methods_ref = LUA_NOREF;         // name -> function(self, ...)
  int getters_ref = LUA_NOREF;         // name -> function(self)
  int setters_ref = LUA_NOREF;         // name -> function(self, value)
  int static_getters_ref = LUA_NOREF;  // name -> function()
  int static_setters_ref = LUA_NOREF;  // name -> function(value)

  // This class is `key`'s class or derives from it.
  bool IsA(const void* other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
      if (c->key == other) return true;
    }
    return false;
  }
};

class ClassRegistry {
 public:
  ClassInfo* Find(const void* key) const;
  ClassInfo* FindByType(std::type_index type) const;
  // A new class; `type` is the C++ type, used to find the class of an engine object's dynamic type.
  ClassInfo& Add(const void* key, std::type_index type, ClassKind kind, std::string name);

 private:
  std::unordered_map<const void*, std::unique_ptr<ClassInfo>> by_key_;
  std::unordered_map<std::type_index, ClassInfo*> by_type_;
};

}  // namespace engine::lua
