#include "engine/fixedphysics/fix_convert.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "engine/base/log.h"

namespace engine::fixedphysics {
namespace {

constexpr double kTwo32 = 4294967296.0;
// 2^63 as a double: the first value that does not fit the raw range.
constexpr double kRawLimit = 9223372036854775808.0;

Fix64 OutOfRange(double value, const char* what) {
  if (std::isnan(value)) {
    Log::Warning(std::string("fixed point: NaN ") + what + " converted as 0");
    return Fix64::Zero();
  }
  Log::Warning(std::string("fixed point: ") + what + " " + std::to_string(value) +
               " is out of range and saturates");
  return value > 0 ? Fix64::Max() : Fix64::Min();
}

// The scaling by 2^32 is exact in double for every finite float and double in range.
Fix64 Truncate(double value, const char* what) {
  double scaled = value * kTwo32;
  if (!(scaled < kRawLimit && scaled > -kRawLimit)) return OutOfRange(value, what);
  return Fix64::FromRaw(static_cast<int64_t>(std::trunc(scaled)));
}

// `digits` significant decimal digits, then exact integer arithmetic on mantissa and exponent.
Fix64 FromDecimal(double value, int digits, const char* what) {
  if (!std::isfinite(value)) return OutOfRange(value, what);
  if (value == 0) return Fix64::Zero();
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
  if (result.ec != std::errc()) return OutOfRange(value, what);
  // text is [-]d.ddddde[+-]xx
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  Int128 mantissa = 0;
  for (; p < result.ptr && *p != 'e'; ++p)
    if (*p != '.') mantissa = mantissa * 10 + (*p - '0');
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);
  int shift10 = exponent - (digits - 1);  // value = mantissa * 10^shift10
  Int128 scaled = mantissa << Fix64::kFractionBits;
  if (shift10 >= 0) {
    for (int i = 0; i < shift10; ++i) {
      if (scaled > (Int128{1} << 100)) return OutOfRange(value, what);
      scaled *= 10;
    }
  } else {
    if (-shift10 > 38) return Fix64::Zero();
    Int128 divisor = 1;
    for (int i = 0; i < -shift10; ++i) divisor *= 10;
    scaled /= divisor;  // truncates toward zero; the sign comes after
  }
  if (negative) scaled = -scaled;
  if (scaled > std::numeric_limits<int64_t>::max() || scaled < std::numeric_limits<int64_t>::min())
    return OutOfRange(value, what);
  return Fix64::FromRaw(static_cast<int64_t>(scaled));
}

}  // namespace

Fix64 FromFloat(float value) { return Truncate(value, "float"); }
Fix64 FromDouble(double value) { return Truncate(value, "double"); }
Fix64 FromDecimal7(float value) { return FromDecimal(value, 7, "float decimal"); }
Fix64 FromDecimal15(double value) { return FromDecimal(value, 15, "double decimal"); }

float ToFloat(Fix64 value) {
  return static_cast<float>(value.raw) * (1.0f / 4294967296.0f);
}

}  // namespace engine::fixedphysics
