#include "engine/lua/class_builder.h"

namespace engine::lua::detail {

int RefuseEnumWrite(lua_State* L) {
  const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
  return luaL_error(L, "cannot add '%s' to an enum", key);
}

void BindRootObjectClass(lua_State* L) {
  ClassInfo& cls = DeclareClass(L, TypeKey<Object>(), RegistryName<Object>(), typeid(Object),
                                ClassKind::kEngineObject, "Object", false);
  ClassBuilder<Object>(L, cls)
      .Property<[](const Object& object) { return object.name(); },
                [](Object& object, std::string name) { object.set_name(std::move(name)); }>("name")
      .Method<[](const Object& object) { return object.instance_id(); }>("GetInstanceID");
}

}  // namespace engine::lua::detail
