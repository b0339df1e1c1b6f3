/*
 * Resolves the running registry, then the input module in it, and forwards the arguments
 * unchanged. A request made while either is absent is lost, not queued, so the caller has to
 * repeat it later.
 */
#include "core/modules/input_manager.h"

#include "core/modules/i_game_module.h"
#include "core/modules/input_module.h"

namespace tabla {

InputManager* InputManager::Instance() {
  // Created on the first call and kept until the program exits; callers must not delete it.
  static InputManager instance;
  return &instance;
}

InputModule* InputManager::inputModule() const {
  IGameModuleManager* registry = IGameModuleManager::Running();
  // Also null when a module of another type holds that name.
  return registry ? registry->FindModule<InputModule>("InputModule") : nullptr;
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
