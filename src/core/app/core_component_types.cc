#include "core/app/core_component_types.h"

#include "core/app/tabla_client.h"
#include "core/base/coroutine_manager.h"
#include "core/lua/lua_game_object_bridge.h"
#include "core/modules/guesture_check.h"
#include "engine/scene/type_registry.h"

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
