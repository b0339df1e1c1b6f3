// GuardDelivery: runs one delivery to a handler (an HTTP result, a packet, a connection event). An
// exception that escapes it is logged as an exception entry, with its text (a script error's text
// carries its Lua traceback) and `where`, and goes no further: the deliveries after it still run, in
// the same pass.
#pragma once

#include <exception>
#include <string_view>

#include "engine/base/log.h"

namespace tabla {

template <class F>
void GuardDelivery(std::string_view where, F&& deliver) {
  try {
    deliver();
  } catch (const std::exception& e) {
    engine::Log::Exception(e.what(), where);
  } catch (...) {
    engine::Log::Exception("unknown exception", where);
  }
}

}  // namespace tabla
