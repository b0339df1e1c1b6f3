#include "engine/lua/class_tables.h"

#include <stdexcept>
#include <string>

#include "engine/lua/object_box.h"
#include "engine/lua/state.h"
#include "engine/lua/thunk.h"

namespace engine::lua::detail {
namespace {

char index_factory_key;

constexpr std::string_view kIndexFactory = R"(
local methods, getters = ...
return function(self, key)
  local method = methods[key]
  if method ~= nil then return method end
  local getter = getters[key]
  if getter ~= nil then return getter(self) end
  return nil
end
)";

const ClassInfo& UpvalueClass(lua_State* L) {
  return *static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
}

std::string MemberName(lua_State* L) {
  const char* key = lua_tostring(L, 2);
  return UpvalueClass(L).name + "." + (key ? key : "?");
}

void FormatValueError(lua_State* L, const ArgError& error) {
  if (error.index == 1) {
    FormatMethodArgError(L, error);
    return;
  }
  luaL_where(L, 1);
  lua_pushstring(L, ("bad value for '" + MemberName(L) + "' (" + error.expected + " expected, got " +
                     ValueTypeName(L, error.index) + ")")
                        .c_str());
  lua_concat(L, 2);
}

// Pushes the accessor for the key at index 2 found along cls's chain, or returns null.
const Accessor* FindAccessor(lua_State* L, const ClassInfo& cls, bool is_static) {
  for (const ClassInfo* c = &cls; c; c = c->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, is_static ? c->statics_ref : c->accessors_ref);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (lua_type(L, -1) == LUA_TUSERDATA) return static_cast<const Accessor*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
  }
  return nullptr;
}

void Store(lua_State* L, const Accessor* accessor, int value_index) {
  if (!accessor->set) throw std::runtime_error("'" + MemberName(L) + "' is read-only");
  accessor->set(L, *accessor, value_index);
}

int StaticIndex(lua_State* L) {
  return Protect(L, &FormatValueError, [L] {
    const ClassInfo& cls = UpvalueClass(L);
    if (const Accessor* accessor = FindAccessor(L, cls, true)) return accessor->get(L, *accessor);
    for (const ClassInfo* c = cls.base; c; c = c->base) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, c->table_ref);
      lua_pushvalue(L, 2);
      lua_rawget(L, -2);
      if (!lua_isnil(L, -1)) return 1;
      lua_pop(L, 2);
    }
    return 0;
  });
}

int StaticNewIndex(lua_State* L) {
  return Protect(L, &FormatValueError, [L] {
    const Accessor* accessor = FindAccessor(L, UpvalueClass(L), true);
    if (!accessor) throw std::runtime_error("'" + MemberName(L) + "' is not a static field or property");
    Store(L, accessor, 3);
    return 0;
  });
}

int InstanceNewIndex(lua_State* L) {
  return Protect(L, &FormatValueError, [L] {
    const Accessor* accessor = FindAccessor(L, UpvalueClass(L), false);
    if (!accessor) throw std::runtime_error("'" + MemberName(L) + "' is not a field or property");
    Store(L, accessor, 3);
    return 0;
  });
}

int InstanceGetter(lua_State* L) {
  return Protect(L, &FormatMethodArgError, [L] {
    const auto* accessor = static_cast<const Accessor*>(lua_touserdata(L, lua_upvalueindex(1)));
    return accessor->get(L, *accessor);
  });
}

int NewTableRef(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void SetField(lua_State* L, int table_ref, const char* name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, table_ref);
  lua_insert(L, -2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void ChainTable(lua_State* L, int table_ref, int base_ref) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, table_ref);
  lua_createtable(L, 0, 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, base_ref);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void PushClassClosure(lua_State* L, const ClassInfo& cls, lua_CFunction function) {
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
  lua_pushcclosure(L, function, 1);
}

void BuildClassTable(lua_State* L, ClassInfo& cls, bool global) {
  if (global) {
    PushGlobalTable(L, cls.name);
  } else {
    lua_newtable(L);
  }
  lua_createtable(L, 0, 3);
  PushClassClosure(L, cls, StaticIndex);
  lua_setfield(L, -2, "__index");
  PushClassClosure(L, cls, StaticNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  cls.table_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void BuildInstanceMetatable(lua_State* L, ClassInfo& cls) {
  lua_createtable(L, 1, 8);
  lua_pushlightuserdata(L, &cls);
  lua_rawseti(L, -2, 1);
  lua_pushlightuserdata(L, &index_factory_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.methods_ref);
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.getters_ref);
  lua_call(L, 2, 1);
  lua_setfield(L, -2, "__index");
  PushClassClosure(L, cls, InstanceNewIndex);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, GcBox);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, BoxEquals);
  lua_setfield(L, -2, "__eq");
  lua_pushlstring(L, cls.name.data(), cls.name.size());
  lua_setfield(L, -2, "__name");
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.table_ref);
  lua_setfield(L, -2, "__metatable");
  cls.metatable_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

}  // namespace

void InitClassTables(lua_State* L) {
  lua_pushlightuserdata(L, &index_factory_key);
  if (luaL_loadbuffer(L, kIndexFactory.data(), kIndexFactory.size(), "=(class index)") != 0) lua_error(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

ClassInfo& DeclareClass(lua_State* L, const void* key, std::type_index type, ClassKind kind,
                        std::string_view name, bool global) {
  ClassRegistry& registry = State::From(L)->classes();
  if (ClassInfo* existing = registry.Find(key)) {
    if (existing->kind != kind || existing->name != name) {
      throw std::logic_error("class " + existing->name + " is already bound as " + std::string(name));
    }
    return *existing;
  }
  ClassInfo& cls = registry.Add(key, type, kind, std::string(name));
  cls.methods_ref = NewTableRef(L);
  cls.getters_ref = NewTableRef(L);
  cls.accessors_ref = NewTableRef(L);
  cls.statics_ref = NewTableRef(L);
  BuildClassTable(L, cls, global);
  BuildInstanceMetatable(L, cls);
  if (kind == ClassKind::kEngineObject) {
    const ClassInfo* root = registry.Find(TypeKey<Object>());
    if (root && root != &cls) SetBase(L, cls, *root, nullptr);
  }
  return cls;
}

void SetBase(lua_State* L, ClassInfo& cls, const ClassInfo& base, void* (*to_base)(void*)) {
  if (cls.kind != base.kind)
    throw std::logic_error(cls.name + " and its base " + base.name + " differ in kind");
  cls.base = &base;
  cls.to_base = to_base;
  ChainTable(L, cls.methods_ref, base.methods_ref);
  ChainTable(L, cls.getters_ref, base.getters_ref);
}

void SetMethod(lua_State* L, const ClassInfo& cls, const char* name) {
  SetField(L, cls.methods_ref, name);
}

void SetStaticMethod(lua_State* L, const ClassInfo& cls, const char* name) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.table_ref);
  lua_insert(L, -2);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void SetAccessor(lua_State* L, const ClassInfo& cls, const char* name, bool is_static) {
  if (is_static) {
    SetField(L, cls.statics_ref, name);
    return;
  }
  lua_pushvalue(L, -1);
  SetField(L, cls.accessors_ref, name);
  lua_pushstring(L, (cls.name + "." + name).c_str());
  lua_pushcclosure(L, InstanceGetter, 2);
  SetField(L, cls.getters_ref, name);
}

void SetConstructor(lua_State* L, const ClassInfo& cls) {
  SetStaticMethod(L, cls, "New");
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.table_ref);
  lua_getmetatable(L, -1);
  lua_pushvalue(L, -3);
  lua_setfield(L, -2, "__call");
  lua_pop(L, 3);
}

void PushGlobalTable(lua_State* L, std::string_view path) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  while (!path.empty()) {
    const size_t dot = path.find('.');
    const std::string_view part = path.substr(0, dot);
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushlstring(L, part.data(), part.size());
      lua_pushvalue(L, -2);
      lua_rawset(L, -4);
    }
    lua_remove(L, -2);
    if (dot == std::string_view::npos) break;
    path.remove_prefix(dot + 1);
  }
}

void SetGlobal(lua_State* L, std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) {
    lua_pushvalue(L, LUA_GLOBALSINDEX);
  } else {
    PushGlobalTable(L, path.substr(0, dot));
  }
  const std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
  lua_pushlstring(L, last.data(), last.size());
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

}  // namespace engine::lua::detail
