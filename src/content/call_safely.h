// CallSafely: calls one callback of a caller (a script's status or size answer) so that an exception
// it throws is logged as an exception naming `what` and goes no further. (Delegates have their own
// InvokeLogged.)
#pragma once

#include <exception>
#include <string>

#include "engine/base/log.h"

namespace tabla {

template <class F, class... Args>
void CallSafely(const F& callback, const char* what, const Args&... args) {
  if constexpr (requires { static_cast<bool>(callback); }) {
    if (!static_cast<bool>(callback)) return;
  }
  try {
    callback(args...);
  } catch (const std::exception& e) {
    engine::Log::Exception(std::string(what) + ": " + e.what());
  } catch (...) {
    engine::Log::Exception(std::string(what) + ": unknown exception");
  }
}

}  // namespace tabla
