// InputManager: the scripts' entry to key and axis listening. Each call looks up the "InputModule"
// of the running root again and forwards to it (nothing happens while there is none).
#pragma once

#include <string>

namespace tabla {

class InputModule;

class InputManager {
 public:
  static InputManager* Instance();

  void RegisterKey(const std::string& key, const std::string& luaEvtID);
  void RemoveKey(const std::string& key, const std::string& luaEvtID);
  void RegisterInputAxis(const std::string& key, const std::string& luaEvtID);
  void RemoveInputAxis(const std::string& key, const std::string& luaEvtID);

 private:
  InputModule* inputModule() const;
};

}  // namespace tabla
