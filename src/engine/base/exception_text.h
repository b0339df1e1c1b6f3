// Texts of caught exceptions, for guards that log what escaped a callback.
//
// Inside catch (...), std::current_exception() is empty for a foreign exception (one that is not a
// C++ exception: a Lua error raised outside a protected call unwinds as one). CaughtException() gives
// a C++ exception in its place, so that a guard never rethrows an empty pointer.
#pragma once

#include <exception>
#include <string>

namespace engine {

// The text of `error`: what() of a std::exception, a fixed text for anything else or for an empty
// pointer (a foreign exception).
std::string ExceptionText(const std::exception_ptr& error);

// Call inside a catch block: the exception being handled, or a std::runtime_error saying it was a
// foreign one.
std::exception_ptr CaughtException();

inline constexpr const char* kForeignExceptionText =
    "foreign exception (not a C++ exception: a Lua error raised outside a protected call?)";

}  // namespace engine
