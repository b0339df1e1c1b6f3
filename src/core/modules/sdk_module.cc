/*
 * Looks up "Method" in the parsed text and dispatches the original text under that name.
 */
#include "core/modules/sdk_module.h"

#include <nlohmann/json.hpp>

namespace tabla {

const std::string& SDKModule::Name() const {
  static const std::string name = "SDKModule";
  return name;
}

void SDKModule::NotifyHandle(const std::string& jsonData) {
  // Throws if a member is not a string, as with {"Method":"a","code":1}.
  const auto data = nlohmann::json::parse(jsonData).get<std::map<std::string, std::string>>();
  auto method = data.find("Method");
  if (method != data.end()) Execute(CallBackNotify, method->second, jsonData);
}

}  // namespace tabla
