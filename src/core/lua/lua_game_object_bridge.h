// LuaGameObjectBridge: tells the scripts when a tagged scene object is created and destroyed. A
// bridge whose LuaObjectID is not -1 invokes gameobjectNotify with (the id as decimal text, "Start")
// when it is created and (the id, "Destroy") when it is destroyed, each only while the field has
// listeners. The Lua module forwards the field to "LuaAPI.KestroGameObjectNotify".
#pragma once

#include <cstdint>

#include "core/base/corvana_delegates.h"
#include "engine/scene/component.h"

namespace tabla {

class LuaModule;

class LuaGameObjectBridge final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("LuaGameObjectBridge")

  static inline CorvanaDelegates::ObjectDelegate gameobjectNotify;

  std::int32_t LuaObjectID = -1;

  // The "LuaModule" found when the bridge was created, while that module lives.
  LuaModule* luaModule() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Notify(const char* what) const;

  LuaModule* lua_module_ = nullptr;
};

}  // namespace tabla
