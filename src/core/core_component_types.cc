#include "core/core_component_types.h"

#include "core/coroutine_manager.h"
#include "core/guesture_check.h"
#include "core/lua_game_object_bridge.h"
#include "core/tabla_client.h"
#include "engine/type_registry.h"

namespace tabla {

void RegisterCoreComponentTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddComponent<TablaClient>();
  engine::TypeRegistry::AddComponent<CoroutineManager>();
  engine::TypeRegistry::AddComponent<GuestureCheck>();
  engine::TypeRegistry::AddComponent<LuaGameObjectBridge>().Field("LuaObjectID",
                                                                  &LuaGameObjectBridge::LuaObjectID);
}

}  // namespace tabla
