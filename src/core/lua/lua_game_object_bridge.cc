#include "core/lua/lua_game_object_bridge.h"

#include <string>

#include "core/lua/lua_module.h"

namespace tabla {

LuaModule* LuaGameObjectBridge::luaModule() const {
  return lua_module_ && lua_module_ == LuaModule::instance() ? lua_module_ : nullptr;
}

void LuaGameObjectBridge::Notify(const char* what) const {
  if (LuaObjectID == -1 || gameobjectNotify.empty()) return;
  gameobjectNotify.InvokeLogged("LuaGameObjectBridge.gameobjectNotify", std::to_string(LuaObjectID),
                                ScriptValue(what));
}

void LuaGameObjectBridge::Awake() {
  IGameModuleManager* registry = IGameModuleManager::Running();
  lua_module_ = registry ? registry->FindModule<LuaModule>("LuaModule") : nullptr;
  Notify("Start");
}

void LuaGameObjectBridge::OnDestroy() {
  Notify("Destroy");
}

}  // namespace tabla
