// The journal line of an SDK wrapper's hook: the start-up, pause and the calls other layers make are
// journaled (kind "sdk") and logged.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace tabla {

// Logs "SDK wrapper.method" + `shown` and journals the call with its typed arguments.
void RecordWrapperCall(const char* wrapper, const std::string& method,
                       nlohmann::ordered_json args = nlohmann::ordered_json::array(),
                       const std::string& shown = "");

}  // namespace tabla
