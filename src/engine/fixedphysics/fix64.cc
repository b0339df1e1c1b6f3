#include "engine/fixedphysics/fix64.h"

namespace engine::fixedphysics {
namespace {

thread_local uint64_t saturations = 0;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr Int128 kWideMax = static_cast<Int128>(~UInt128{0} >> 1);
constexpr Int128 kWideMin = -kWideMax - 1;

Fix64 Saturate(Int128 v) {
  if (v > kMax) {
    ++saturations;
    return Fix64::Max();
  }
  if (v < kMin) {
    ++saturations;
    return Fix64::Min();
  }
  return Fix64::FromRaw(static_cast<int64_t>(v));
}

Int128 WideSaturate(Int128 a, Int128 b, bool subtract) {
  Int128 out;
  bool overflow = subtract ? __builtin_sub_overflow(a, b, &out) : __builtin_add_overflow(a, b, &out);
  if (!overflow) return out;
  ++saturations;
  return (subtract ? (b < 0) : (b > 0)) ? kWideMax : kWideMin;
}

int BitLength(UInt128 n) {
  uint64_t hi = static_cast<uint64_t>(n >> 64);
  if (hi) return 128 - __builtin_clzll(hi);
  uint64_t lo = static_cast<uint64_t>(n);
  return lo ? 64 - __builtin_clzll(lo) : 0;
}

// Floor of the square root (Newton's method from above; exact on integers).
UInt128 IntegerSqrt(UInt128 n) {
  if (n == 0) return 0;
  UInt128 x = UInt128{1} << ((BitLength(n) + 1) / 2);
  for (;;) {
    UInt128 y = (x + n / x) >> 1;
    if (y >= x) return x;
    x = y;
  }
}

}  // namespace

Fix64 Fix64::FromInt(int64_t n) { return Saturate(static_cast<Int128>(n) * kOne); }

Fix64 Fix64::Ratio(int64_t p, int64_t q) {
  return Fix64::FromInt(p) / Fix64::FromInt(q);
}

Fix64 operator+(Fix64 a, Fix64 b) { return Saturate(static_cast<Int128>(a.raw) + b.raw); }
Fix64 operator-(Fix64 a, Fix64 b) { return Saturate(static_cast<Int128>(a.raw) - b.raw); }
Fix64 operator-(Fix64 a) { return Saturate(-static_cast<Int128>(a.raw)); }

Fix64 operator*(Fix64 a, Fix64 b) {
  return Saturate((static_cast<Int128>(a.raw) * b.raw) >> Fix64::kFractionBits);
}

Fix64 operator/(Fix64 a, Fix64 b) {
  if (b.raw == 0) {
    if (a.raw == 0) return Fix64::Zero();
    ++saturations;
    return a.raw > 0 ? Fix64::Max() : Fix64::Min();
  }
  // Shifting a signed value left is defined in C++20; the quotient truncates toward zero.
  return Saturate((static_cast<Int128>(a.raw) << Fix64::kFractionBits) / b.raw);
}

Fix64 Abs(Fix64 a) { return a.raw < 0 ? -a : a; }

Fix64 Sqrt(Fix64 a) {
  if (a.raw < 0) {
    ++saturations;
    return Fix64::Zero();
  }
  UInt128 root = IntegerSqrt(static_cast<UInt128>(a.raw) << Fix64::kFractionBits);
  return Fix64::FromRaw(static_cast<int64_t>(root));
}

Fix64 MulInt(Fix64 a, int64_t n) { return Saturate(static_cast<Int128>(a.raw) * n); }

Wide MulWide(Fix64 a, Fix64 b) { return Wide{static_cast<Int128>(a.raw) * b.raw}; }
Wide operator+(Wide a, Wide b) { return Wide{WideSaturate(a.v, b.v, false)}; }
Wide operator-(Wide a, Wide b) { return Wide{WideSaturate(a.v, b.v, true)}; }

Fix64 Narrow(Wide w) { return Saturate(w.v >> Fix64::kFractionBits); }

Fix64 SqrtWide(Wide w) {
  if (w.v < 0) {
    ++saturations;
    return Fix64::Zero();
  }
  return Saturate(static_cast<Int128>(IntegerSqrt(static_cast<UInt128>(w.v))));
}

uint64_t SaturationCount() { return saturations; }
void ResetSaturationCount() { saturations = 0; }

}  // namespace engine::fixedphysics
