/*
 * Turns caught exceptions into loggable text and substitutes a std::runtime_error when the runtime
 * offers no exception pointer.
 */
#include "engine/base/exception_text.h"

#include <stdexcept>

namespace engine {

std::string ExceptionText(const std::exception_ptr& error) {
  if (!error) return kForeignExceptionText;
  try {
    // Rethrowing gives access to the type behind the pointer; an empty pointer must not get here,
    // as rethrowing it is undefined.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

std::exception_ptr CaughtException() {
  if (std::exception_ptr error = std::current_exception()) return error;
  return std::make_exception_ptr(std::runtime_error(kForeignExceptionText));
}

}  // namespace engine
