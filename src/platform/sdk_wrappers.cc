/*
 * Each call is logged, then appended to a single function-local list that is built on first use
 * and grows until Clear empties it.
 */
#include "platform/sdk_wrappers.h"

#include "core/base/logger.h"

namespace tabla {
namespace {

std::vector<std::string>& Record() {
  static std::vector<std::string> calls;
  return calls;
}

}  // namespace

void SDKCallRecord::Add(std::string call) {
  Logger::Infor("SDK " + call);
  Record().push_back(std::move(call));
}

const std::vector<std::string>& SDKCallRecord::Calls() {
  return Record();
}

void SDKCallRecord::Clear() {
  Record().clear();
}

}  // namespace tabla
