/*
 * Each overload reduces its input to an event name and a payload, then hands both to the base's
 * Execute with a static callback. Text goes out through StringCallBack and values through
 * ObjectNotify; a name without registered ids has no effect.
 */
#include "core/modules/native_module.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/texture.h"

namespace tabla {

const std::string& NativeModule::Name() const {
  static const std::string name = "NativeModule";
  return name;
}

void NativeModule::NotifyHandle(const std::string& jsonData) {
  const nlohmann::json data = nlohmann::json::parse(jsonData);
  if (!data.is_object())
    throw std::invalid_argument("NotifyHandle: the event is not a JSON object: " + jsonData);
  auto method = data.find("Method");
  if (method == data.end()) return;
  // A "Method" that is not a string is matched by its JSON text: 7 becomes "7" and true becomes
  // "true".
  const std::string name = method->is_string() ? method->get<std::string>() : method->dump();
  Execute(StringCallBack, name, jsonData);
}

void NativeModule::NotifyHandle(const std::string& evtType, const std::string& argsJsonData) {
  if (evtType.empty()) return;
  Execute(StringCallBack, evtType, argsJsonData);
}

void NativeModule::NotifyHandle(const std::string& csID, const ScriptValue& data) {
  if (csID.empty()) return;
  Execute(ObjectNotify, csID, data);
}

void NativeModule::NotifyHandle(const std::string& csID, const engine::Handle<engine::Texture2D>& texture) {
  if (!texture) return;
  Execute(ObjectNotify, csID, ScriptValue(static_cast<engine::Object*>(texture.get())));
}

}  // namespace tabla
