// One static Java call: the class handle is opened for the call and released after it, also when it
// throws (the Java exception then reaches the caller).
#pragma once

#include <string_view>
#include <vector>

#include "engine/java/bridge.h"

namespace tabla {

inline engine::java::Value CallStaticJava(std::string_view class_name, std::string_view method,
                                          engine::java::Type result = engine::java::Type::Void,
                                          std::vector<engine::java::Value> args = {}) {
  engine::java::Bridge& java = engine::java::Bridge::Get();
  engine::java::ClassHandle cls = java.FindClass(class_name);
  return java.CallStatic(cls, method, result, std::move(args));
}

inline engine::java::Value JString(std::string text) {
  return engine::java::Value::String(std::move(text));
}

}  // namespace tabla
