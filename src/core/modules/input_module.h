// InputModule: key-up and input-axis polling for the scripts. Each frame of the run state it sends
// every polled key released in that frame as NativeModule.NullCallBack to the ids registered for
// the key, and every polled axis whose value is not 0 as NativeModule.FloatCallBack with the value.
//
// A key (or axis) stays polled while any id is registered for it: removing one id of several keeps
// it, and it is dropped once its last id has gone (after pending removals are applied). A poll runs
// over the list as it was when the poll began, so callbacks may register and remove keys safely.
//
// Key names are lower-case ("escape", "return", "space", "a", "f1"); axes "Horizontal",
// "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel".
#pragma once

#include <string>
#include <vector>

#include "core/modules/tool_base_module.h"

namespace tabla {

class InputModule final : public ToolBaseModule {
 public:
  const std::string& Name() const override;
  bool Initialize(IGameModuleManager* owner) override;
  void OnRelease() override;
  void OnUpdate(float deltaTime, float uncaleTime) override;

  void RegisterKey(const std::string& key, const std::string& luaEvtID);
  void RemoveKey(const std::string& key, const std::string& luaEvtID);
  void ListenInputAxis(const std::string& key, const std::string& luaEvtID);
  void RemoveInputAxis(const std::string& key, const std::string& luaEvtID);

  const std::vector<std::string>& keyListenerList() const { return keyListenerList_; }
  const std::vector<std::string>& inputAxisKeyList() const { return inputAxisKeyList_; }

 protected:
  void OnOperationsApplied() override;

 private:
  static void AddName(std::vector<std::string>& list, const std::string& name);
  void DropUnheard(std::vector<std::string>& list);

  std::vector<std::string> keyListenerList_;
  std::vector<std::string> inputAxisKeyList_;
};

}  // namespace tabla
