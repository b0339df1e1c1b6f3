/*
 * Polls the names in two lists and sends hits through the base class's dispatch. Registering
 * touches both a poll list and the base's id registry, and a name leaves its list once that
 * registry holds no id for it. Keys and axes share the one registry.
 */
#include "core/modules/input_module.h"

#include <algorithm>

#include "core/modules/native_module.h"
#include "engine/scene/input.h"

namespace tabla {

const std::string& InputModule::Name() const {
  static const std::string name = "InputModule";
  return name;
}

bool InputModule::Initialize(IGameModuleManager*) {
  keyListenerList_.clear();
  inputAxisKeyList_.clear();
  return true;
}

void InputModule::OnRelease() {
  keyListenerList_.clear();
  inputAxisKeyList_.clear();
}

void InputModule::AddName(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

void InputModule::DropUnheard(std::vector<std::string>& list) {
  std::erase_if(list, [this](const std::string& name) { return RegisteredIds(name).empty(); });
}

void InputModule::RegisterKey(const std::string& key, const std::string& luaEvtID) {
  // The name joins the list at once, even during a dispatch, when the id itself is still pending.
  AddName(keyListenerList_, key);
  RegisterOperationType(key, luaEvtID);
}

void InputModule::RemoveKey(const std::string& key, const std::string& luaEvtID) {
  RemoveOperationType(key, luaEvtID);
  // During a dispatch the id is still registered, so the sweep is left to OnOperationsApplied.
  if (!isExecute()) DropUnheard(keyListenerList_);
}

void InputModule::ListenInputAxis(const std::string& key, const std::string& luaEvtID) {
  AddName(inputAxisKeyList_, key);
  RegisterOperationType(key, luaEvtID);
}

void InputModule::RemoveInputAxis(const std::string& key, const std::string& luaEvtID) {
  RemoveOperationType(key, luaEvtID);
  if (!isExecute()) DropUnheard(inputAxisKeyList_);
}

void InputModule::OnOperationsApplied() {
  // Pending registrations are already in place here, so a key removed and registered again within
  // one dispatch stays polled.
  DropUnheard(keyListenerList_);
  DropUnheard(inputAxisKeyList_);
}

void InputModule::OnUpdate(float, float) {
  const std::vector<std::string> keys = keyListenerList_;
  for (const auto& key : keys) {
    if (engine::Input::GetKeyUp(key)) Execute(NativeModule::NullCallBack, key);
  }
  // Copied after the key dispatches, so an axis that a key callback registers is polled in this
  // same frame.
  const std::vector<std::string> axes = inputAxisKeyList_;
  for (const auto& axis : axes) {
    const float value = engine::Input::GetAxis(axis);
    // An axis at rest sends nothing, so listeners get no final 0 when it returns to the centre.
    if (value != 0) Execute(NativeModule::FloatCallBack, axis, value);
  }
}

}  // namespace tabla
