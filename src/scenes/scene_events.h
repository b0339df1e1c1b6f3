// InvokeEach: delivers a delegate's call to each of its listeners in turn; a listener that throws is
// logged and the others are still called.
#pragma once

#include <exception>
#include <string>

#include "engine/base/log.h"

namespace tabla {

template <class D, class... A>
void InvokeEach(const D& delegate, const char* what, const A&... args) {
  for (const auto& listener : delegate.listeners()) {
    try {
      listener->Invoke(args...);
    } catch (const std::exception& e) {
      engine::Log::Exception(std::string(what) + ": " + e.what());
    } catch (...) {
      engine::Log::Exception(std::string(what) + ": a listener threw");
    }
  }
}

}  // namespace tabla
