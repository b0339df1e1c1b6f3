// Fix64: a signed 32.32 fixed-point number, an int64 raw value r standing for r / 2^32.
//
// Every operation is defined for every input and saturates at the raw range instead of overflowing:
// a result beyond it becomes INT64_MAX or INT64_MIN and bumps the saturation counter of the calling
// thread (SaturationCount), so a world can tell that a step left the exact range. Rounding is fixed:
// a product is floored (the 64 fraction bits shift right arithmetically), a quotient truncates
// toward zero, a square root is the floor of the exact root. Division by zero saturates toward the
// dividend's sign (0 / 0 is 0). Wide intermediate values are 128-bit integers; they never leave the
// scalar's own functions except as the opaque Wide type of dot products and squared lengths.
#pragma once

#include <compare>
#include <cstdint>
#include <limits>

namespace engine::fixedphysics {

__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// A 128-bit value with 64 fraction bits: the exact product of two Fix64 raws, or a sum of them.
struct Wide {
  Int128 v = 0;
};

struct Fix64 {
  static constexpr int kFractionBits = 32;
  static constexpr int64_t kOne = int64_t{1} << kFractionBits;

  int64_t raw = 0;

  constexpr Fix64() = default;
  static constexpr Fix64 FromRaw(int64_t r) {
    Fix64 f;
    f.raw = r;
    return f;
  }
  static Fix64 FromInt(int64_t n);
  // p / q exactly, truncated toward zero (a constant written as a ratio of integers).
  static Fix64 Ratio(int64_t p, int64_t q);

  static constexpr Fix64 Zero() { return FromRaw(0); }
  static constexpr Fix64 One() { return FromRaw(kOne); }
  static constexpr Fix64 Half() { return FromRaw(kOne / 2); }
  static constexpr Fix64 Max() { return FromRaw(std::numeric_limits<int64_t>::max()); }
  static constexpr Fix64 Min() { return FromRaw(std::numeric_limits<int64_t>::min()); }

  // The value as a double, for logs, tests and drawing; never used inside a step.
  double ToDouble() const { return static_cast<double>(raw) / static_cast<double>(kOne); }

  friend constexpr bool operator==(Fix64 a, Fix64 b) { return a.raw == b.raw; }
  friend constexpr auto operator<=>(Fix64 a, Fix64 b) { return a.raw <=> b.raw; }
};

Fix64 operator+(Fix64 a, Fix64 b);
Fix64 operator-(Fix64 a, Fix64 b);
Fix64 operator-(Fix64 a);
Fix64 operator*(Fix64 a, Fix64 b);
Fix64 operator/(Fix64 a, Fix64 b);
inline Fix64& operator+=(Fix64& a, Fix64 b) { return a = a + b; }
inline Fix64& operator-=(Fix64& a, Fix64 b) { return a = a - b; }
inline Fix64& operator*=(Fix64& a, Fix64 b) { return a = a * b; }
inline Fix64& operator/=(Fix64& a, Fix64 b) { return a = a / b; }

Fix64 Abs(Fix64 a);
inline Fix64 Min(Fix64 a, Fix64 b) { return a < b ? a : b; }
inline Fix64 Max(Fix64 a, Fix64 b) { return a < b ? b : a; }
inline Fix64 Clamp(Fix64 v, Fix64 lo, Fix64 hi) { return v < lo ? lo : (hi < v ? hi : v); }
// Floor of the exact square root; a negative argument gives 0 and counts as a saturation.
Fix64 Sqrt(Fix64 a);
// Multiplies by an integer (exact unless it saturates).
Fix64 MulInt(Fix64 a, int64_t n);

// Wide arithmetic: exact products, sums that saturate at the 128-bit range, and the way back.
Wide MulWide(Fix64 a, Fix64 b);
Wide operator+(Wide a, Wide b);
Wide operator-(Wide a, Wide b);
inline bool operator<(Wide a, Wide b) { return a.v < b.v; }
inline bool operator<=(Wide a, Wide b) { return a.v <= b.v; }
inline bool operator==(Wide a, Wide b) { return a.v == b.v; }
// Back to 32.32, floored like a product.
Fix64 Narrow(Wide w);
// Floor of the square root of a wide value (negative gives 0 and counts), as 32.32.
Fix64 SqrtWide(Wide w);
inline bool IsNegative(Wide w) { return w.v < 0; }

// Saturations on this thread since the counter was last reset.
uint64_t SaturationCount();
void ResetSaturationCount();

}  // namespace engine::fixedphysics
