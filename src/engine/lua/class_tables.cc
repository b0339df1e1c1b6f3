#include "engine/lua/class_tables.h"

#include <stdexcept>
#include <string>

#include "engine/lua/object_box.h"
#include "engine/lua/state.h"
#include "engine/lua/thunk.h"

namespace engine::lua::detail {
namespace {

char instance_factory_key;
char static_factory_key;
char indexer_key;

constexpr std::string_view kInstanceFactory = R"(
local methods, getters, setters, refuse, indexer_key = ...
local function index(self, key)
  local method = methods[key]
  if method ~= nil then return method end
  local getter = getters[key]
  if getter ~= nil then return getter(self) end
  local indexer = getters[indexer_key]
  if indexer ~= nil then return indexer(self, key) end
  return nil
end
local function newindex(self, key, value)
  local setter = setters[key]
  if setter ~= nil then return setter(self, value) end
  return refuse(key)
end
return index, newindex
)";

constexpr std::string_view kStaticFactory = R"(
local getters, setters, refuse, base = ...
local function index(class, key)
  local getter = getters[key]
  if getter ~= nil then return getter() end
  if base ~= nil then return base[key] end
  return nil
end
local function newindex(class, key, value)
  local setter = setters[key]
  if setter ~= nil then return setter(value) end
  return refuse(key)
end
return index, newindex
)";

std::string MemberName(lua_State* L, int key_index) {
  const char* key = lua_type(L, key_index) == LUA_TSTRING ? lua_tostring(L, key_index) : nullptr;
  return std::string(lua_tostring(L, lua_upvalueindex(1))) + "." + (key ? key : luaL_typename(L, key_index));
}

int RefuseUnknownMember(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L]() -> int {
    throw std::runtime_error("'" + MemberName(L, 1) + "' is not a field or property");
  });
}

int RefuseReadOnly(lua_State* L) {
  return Protect(L, &FormatCallArgError, [L]() -> int {
    throw std::runtime_error("'" + std::string(lua_tostring(L, lua_upvalueindex(1))) + "' is read-only");
  });
}

int NewTableRef(lua_State* L) {
  lua_newtable(L);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

void PushRef(lua_State* L, int ref) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

void SetField(lua_State* L, int table_ref, const char* name) {
  PushRef(L, table_ref);
  lua_insert(L, -2);
  lua_setfield(L, -2, name);
  lua_pop(L, 1);
}

void ChainTable(lua_State* L, int table_ref, int base_ref) {
  PushRef(L, table_ref);
  lua_createtable(L, 0, 1);
  PushRef(L, base_ref);
  lua_setfield(L, -2, "__index");
  lua_setmetatable(L, -2);
  lua_pop(L, 1);
}

void PushFactory(lua_State* L, char* key) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

// The key under which a class keeps its indexer in its getters table: a table no script can reach.
void PushIndexerKey(lua_State* L) {
  lua_pushlightuserdata(L, &indexer_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void PushRefuse(lua_State* L, const ClassInfo& cls) {
  lua_pushlstring(L, cls.name.data(), cls.name.size());
  lua_pushcclosure(L, RefuseUnknownMember, 1);
}

// Sets __index and __newindex of the metatable on top of the stack for the class table.
void SetStaticIndex(lua_State* L, const ClassInfo& cls) {
  PushFactory(L, &static_factory_key);
  PushRef(L, cls.static_getters_ref);
  PushRef(L, cls.static_setters_ref);
  PushRefuse(L, cls);
  if (cls.base) {
    PushRef(L, cls.base->table_ref);
  } else {
    lua_pushnil(L);
  }
  lua_call(L, 4, 2);
  lua_setfield(L, -3, "__newindex");
  lua_setfield(L, -2, "__index");
}

void BuildClassTable(lua_State* L, ClassInfo& cls, bool global) {
  if (global) {
    PushGlobalTable(L, cls.name);
  } else {
    lua_newtable(L);
  }
  lua_createtable(L, 0, 3);
  SetStaticIndex(L, cls);
  lua_setmetatable(L, -2);
  cls.table_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void BuildInstanceMetatable(lua_State* L, ClassInfo& cls) {
  luaL_newmetatable(L, cls.registry_name);
  PushFactory(L, &instance_factory_key);
  PushRef(L, cls.methods_ref);
  PushRef(L, cls.getters_ref);
  PushRef(L, cls.setters_ref);
  PushRefuse(L, cls);
  PushIndexerKey(L);
  lua_call(L, 5, 2);
  lua_setfield(L, -3, "__newindex");
  lua_setfield(L, -2, "__index");
  lua_pushcfunction(L, GcBox);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, BoxToString);
  lua_setfield(L, -2, "__tostring");
  lua_pushcfunction(L, BoxEquals);
  lua_setfield(L, -2, "__eq");
  lua_pushlstring(L, cls.name.data(), cls.name.size());
  lua_setfield(L, -2, "__name");
  PushRef(L, cls.table_ref);
  lua_setfield(L, -2, "__metatable");
  cls.metatable_ref = luaL_ref(L, LUA_REGISTRYINDEX);
}

void LoadFactory(lua_State* L, char* key, std::string_view code, const char* name) {
  lua_pushlightuserdata(L, key);
  if (luaL_loadbuffer(L, code.data(), code.size(), name) != 0) lua_error(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

void InitClassTables(lua_State* L) {
  lua_pushlightuserdata(L, &indexer_key);
  lua_newtable(L);
  lua_rawset(L, LUA_REGISTRYINDEX);
  LoadFactory(L, &instance_factory_key, kInstanceFactory, "=(instance index)");
  LoadFactory(L, &static_factory_key, kStaticFactory, "=(class index)");
}

ClassInfo& DeclareClass(lua_State* L, const void* key, const char* registry_name, std::type_index type,
                        ClassKind kind, std::string_view name, bool global) {
  ClassRegistry& registry = State::From(L)->classes();
  if (ClassInfo* existing = registry.Find(key)) {
    if (existing->kind != kind || existing->name != name) {
      throw std::logic_error("class " + existing->name + " is already bound as " + std::string(name));
    }
    return *existing;
  }
  ClassInfo& cls = registry.Add(key, type, kind, std::string(name));
  cls.registry_name = registry_name;
  cls.methods_ref = NewTableRef(L);
  cls.getters_ref = NewTableRef(L);
  cls.setters_ref = NewTableRef(L);
  cls.static_getters_ref = NewTableRef(L);
  cls.static_setters_ref = NewTableRef(L);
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
  ChainTable(L, cls.setters_ref, base.setters_ref);
  ChainTable(L, cls.static_setters_ref, base.static_setters_ref);
  PushRef(L, cls.table_ref);
  lua_getmetatable(L, -1);
  SetStaticIndex(L, cls);
  lua_pop(L, 2);
}

void SetMethod(lua_State* L, const ClassInfo& cls, const char* name) {
  SetField(L, cls.methods_ref, name);
}

void SetStaticMethod(lua_State* L, const ClassInfo& cls, const char* name) {
  PushRef(L, cls.table_ref);
  lua_insert(L, -2);
  lua_pushstring(L, name);
  lua_insert(L, -2);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

void SetGetter(lua_State* L, const ClassInfo& cls, const char* name, bool is_static) {
  SetField(L, is_static ? cls.static_getters_ref : cls.getters_ref, name);
}

void SetIndexer(lua_State* L, const ClassInfo& cls) {
  PushRef(L, cls.getters_ref);
  PushIndexerKey(L);
  lua_pushvalue(L, -3);
  lua_rawset(L, -3);
  lua_pop(L, 2);
}

void SetSetter(lua_State* L, const ClassInfo& cls, const char* name, bool is_static) {
  SetField(L, is_static ? cls.static_setters_ref : cls.setters_ref, name);
}

void SetReadOnly(lua_State* L, const ClassInfo& cls, const char* name, bool is_static) {
  lua_pushstring(L, (cls.name + "." + name).c_str());
  lua_pushcclosure(L, RefuseReadOnly, 1);
  SetSetter(L, cls, name, is_static);
}

void SetConstructor(lua_State* L, const ClassInfo& cls) {
  SetStaticMethod(L, cls, "New");
  PushRef(L, cls.table_ref);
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
