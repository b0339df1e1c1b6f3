/*
 * Spells flags and floating-point values as text, with fmt's default format for the numbers.
 */
#include "core/base/number_text.h"

#include <fmt/format.h>

namespace tabla {

std::string BoolText(bool value) {
  return value ? "True" : "False";
}

// Kept apart from the double overload: 0.1f widened first would print as 0.10000000149011612.
std::string FloatText(float value) {
  return fmt::format("{}", value);
}

std::string FloatText(double value) {
  return fmt::format("{}", value);
}

}  // namespace tabla
