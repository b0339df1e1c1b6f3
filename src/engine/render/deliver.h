// DeliverEach: invokes every listener of a multicast delegate over a snapshot of its list, each one
// isolated: a listener that throws is logged as an exception entry naming `where`, and the others
// still run, once each, in order.
#pragma once

#include <exception>
#include <string_view>

#include "engine/base/delegate.h"
#include "engine/base/log.h"

namespace engine {

template <class... Args, class... Given>
void DeliverEach(const Delegate<void(Args...)>& delegate, std::string_view where, Given&&... args) {
  if (delegate.empty()) return;
  for (const auto& listener : delegate.listeners()) {
    try {
      listener->Invoke(args...);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), where);
    } catch (...) {
      Log::Exception("unknown exception", where);
    }
  }
}

}  // namespace engine
