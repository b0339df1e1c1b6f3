// NativeModule: routes platform events to the script event ids registered for their names. Its four
// static callbacks carry the calls; the Lua module forwards them to "LuaAPI.Native.OnNotify".
//
// NotifyHandle(json) reads the event name from the JSON object's "Method" (an object without it is
// ignored; a text that is not a JSON object throws to the caller). The other forms name the event
// themselves and do nothing for an empty name or a dead texture.
#pragma once

#include <string>

#include "core/base/corvana_delegates.h"
#include "core/modules/tool_base_module.h"
#include "engine/scene/object.h"

namespace engine {
class Texture2D;
}

namespace tabla {

class NativeModule final : public ToolBaseModule {
 public:
  static inline CorvanaDelegates::ObjectDelegate ObjectNotify;
  static inline CorvanaDelegates::NullDelegate NullCallBack;
  static inline CorvanaDelegates::StringDelegate StringCallBack;
  static inline CorvanaDelegates::FloatDelegate FloatCallBack;

  const std::string& Name() const override;

  // The platform event road: StringCallBack for the "Method" value, with the whole text.
  void NotifyHandle(const std::string& jsonData);
  // StringCallBack for `evtType` with `argsJsonData`.
  void NotifyHandle(const std::string& evtType, const std::string& argsJsonData);
  // ObjectNotify for `csID` with a record (the voice message form).
  void NotifyHandle(const std::string& csID, const ScriptValue& data);
  // ObjectNotify for `csID` with the texture, while it lives.
  void NotifyHandle(const std::string& csID, const engine::Handle<engine::Texture2D>& texture);
};

}  // namespace tabla
