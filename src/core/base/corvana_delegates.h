// CorvanaDelegates: the program's shared callback types (multicast delegates returning nothing).
// Ids are texts, except for the UI event handles, whose ids are the integers of the UI registry.
// "object" arguments are ScriptValues. Scripts build ObjectDelegate, BoolGameObjectDelegate and
// GameObjectDelegate from functions (CorvanaDelegates.ObjectDelegate(fn)).
#pragma once

#include <string>

#include "core/base/script_value.h"
#include "engine/base/delegate.h"

namespace engine {
class GameObject;
}

namespace tabla {

struct CorvanaDelegates {
  using ObjectDelegate = engine::Delegate<void(const std::string& id, const ScriptValue& args)>;
  using NullDelegate = engine::Delegate<void(const std::string& id)>;
  using StringDelegate = engine::Delegate<void(const std::string& id, const std::string& arg1)>;
  using FloatDelegate = engine::Delegate<void(const std::string& id, float arg1)>;
  using BoolGameObjectDelegate =
      engine::Delegate<void(const std::string& id, bool arg, engine::GameObject* go)>;
  using GameObjectDelegate = engine::Delegate<void(const std::string& id, engine::GameObject* go)>;
  using UIGameObject2Handle =
      engine::Delegate<void(const std::string& id, engine::GameObject* a, engine::GameObject* b)>;
  using UIObjectHandle = engine::Delegate<void(int id, const ScriptValue& arg)>;
  using UIObject2Handle = engine::Delegate<void(int id, engine::GameObject* go, const ScriptValue& arg)>;
  using UIGameObjectVector2 = engine::Delegate<void(int id, engine::GameObject* go, float x, float y)>;
  using UpdateProgressDelegate =
      engine::Delegate<void(const std::string& info, float progress, bool isDownload,
                            const std::string& sizeStr, const std::string& speedStr)>;
};

}  // namespace tabla
