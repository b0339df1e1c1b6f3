// NotifyEach: calls every listener of a delegate in order, each on its own: a listener that throws is
// logged as an exception naming `what` and the others are still called, once each. CallSafely does
// the same for one callback.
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

template <class Delegate, class... Args>
void NotifyEach(const Delegate& delegate, const char* what, const Args&... args) {
  for (const auto& listener : delegate.listeners()) CallSafely([&] { listener->Invoke(args...); }, what);
}

}  // namespace tabla
