// Registers the core's components with the engine's type registry, so that scenes and templates
// can hold them: TablaClient, CoroutineManager, GuestureCheck and LuaGameObjectBridge (field
// "LuaObjectID"). Idempotent.
#pragma once

namespace tabla {

void RegisterCoreComponentTypes();

}  // namespace tabla
