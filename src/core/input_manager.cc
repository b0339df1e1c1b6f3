#include "core/input_manager.h"

#include "core/input_module.h"
#include "core/tabla_client.h"

namespace tabla {

InputManager* InputManager::Instance() {
  static InputManager instance;
  return &instance;
}

InputModule* InputManager::inputModule() const {
  TablaClient* client = TablaClient::Instance();
  return client ? client->FindModule<InputModule>("InputModule") : nullptr;
}

void InputManager::RegisterKey(const std::string& key, const std::string& luaEvtID) {
  if (InputModule* m = inputModule()) m->RegisterKey(key, luaEvtID);
}

void InputManager::RemoveKey(const std::string& key, const std::string& luaEvtID) {
  if (InputModule* m = inputModule()) m->RemoveKey(key, luaEvtID);
}

void InputManager::RegisterInputAxis(const std::string& key, const std::string& luaEvtID) {
  if (InputModule* m = inputModule()) m->ListenInputAxis(key, luaEvtID);
}

void InputManager::RemoveInputAxis(const std::string& key, const std::string& luaEvtID) {
  if (InputModule* m = inputModule()) m->RemoveInputAxis(key, luaEvtID);
}

}  // namespace tabla
