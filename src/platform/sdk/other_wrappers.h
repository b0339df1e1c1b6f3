// The social-network (FBToolKit) wrapper as far as this host has it: their start-up, pause and the calls other layers make are journaled (kind "sdk") and logged.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/sdk/sdk_behaviour.h"

namespace tabla {

// Logs "SDK wrapper.method" + `shown` and journals the call with its typed arguments.
void RecordWrapperCall(const char* wrapper, const std::string& method,
                       nlohmann::ordered_json args = nlohmann::ordered_json::array(),
                       const std::string& shown = "");

class FBToolKit final : public SDKBehaviour<FBToolKit> {
 public:
  void OnInit() override { RecordWrapperCall("FBToolKit", "OnInit"); }
  void OnApplicationPause(bool isPause) override;
  static void FacebookActivateApp() { RecordWrapperCall("FBToolKit", "FacebookActivateApp"); }
  static void FacebookLogAppEvent(const std::string& evtName, float valToSum,
                                  const std::string& paramsMapJson);
};

}  // namespace tabla
