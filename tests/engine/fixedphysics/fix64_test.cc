// The scalar and its conversions against exact rational arithmetic in Python (fractions, decimal).
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <sstream>

#include "engine/fixedphysics/fix_convert.h"
#include "engine/fixedphysics/fix_math.h"
#include "support/log_capture.h"
#include "support/media_python.h"

namespace engine::fixedphysics {
namespace {

using tabla::testing::RunPython;

// Reads integers separated by white space, so a trailing space on one side and a newline on the
// other do not matter. Reading stops at the first token that is not a 64-bit integer, which makes
// the result shorter and the comparison fail.
std::vector<int64_t> ParseInts(const std::string& text) {
  std::vector<int64_t> out;
  std::istringstream in(text);
  int64_t v;
  while (in >> v) out.push_back(v);
  return out;
}

// Raw values count units of 2^-32, so 0.1 is 429496729.6 units and is cut to 429496729. The float
// nearest to 0.1 is slightly larger and converts directly to 429496736. The decimal conversions
// first round to 7 or 15 significant digits, which removes that binary error, so the two routes
// are not interchangeable.
TEST(FixConvertTest, KnownValues) {
  struct Case {
    const char* what;
    int64_t got;
    int64_t want;
  } cases[] = {
      {"size 0.1 by decimal", FromDecimal7(0.1f).raw, 429496729},
      {"position 0.1f by float", FromFloat(0.1f).raw, 429496736},
      {"earth gravity -9.81f", FromFloat(-9.81f).raw, -42133630976},
      {"time step 0.016 by decimal", FromDecimal15(0.016).raw, 68719476},
      {"ball gravity 135 x earth", (FromFloat(-9.81f) * FromDecimal7(135.0f)).raw, -5688040181760},
      {"world gravity 20 x earth", (FromFloat(-9.81f) * FromFloat(20.0f)).raw, -842672619520},
      {"1/3f by decimal", FromDecimal7(1.0f / 3.0f).raw, 1431655622},
      {"1/3f by float", FromFloat(1.0f / 3.0f).raw, 1431655808},
      {"integer", Fix64::FromInt(-7).raw, -7 * Fix64::kOne},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // Near 9.81 a float has steps of 2^-20, which 32 fraction bits hold exactly, so the round trip
  // loses nothing.
  EXPECT_EQ(ToFloat(FromFloat(-9.81f)), -9.81f);
}

TEST(FixConvertTest, FloatsAndDoublesAgreeWithExactRationals) {
  // The list covers both ends of the scale: -1e-12 is below one unit and becomes 0, 3.4e-10 is
  // about 1.46 units and becomes 1, and 2.147e9 lies just under the limit of 2^31.
  std::vector<float> floats = {0.1f, -0.1f, 1.0f / 3.0f, 0.5f, -2.5f, 1e-9f, -1e-12f, 1234.5678f,
                               -1340.25f, 65504.0f, 2.147e9f, 0.016f, 7.0e-6f, 3.4e-10f, 9.999999f};
  std::mt19937 rng(15);
  std::uniform_real_distribution<float> spread(-5000.0f, 5000.0f);
  // Dividing by powers of two from 1 to 2048 spreads the samples over many magnitudes.
  for (int i = 0; i < 40; ++i) floats.push_back(spread(rng) / static_cast<float>(1 << (i % 12)));
  std::vector<double> doubles = {0.016, 0.1, -1.0 / 7.0, 123456.789012345678, 1e-15, -0.3};
  for (int i = 0; i < 20; ++i) doubles.push_back(static_cast<double>(spread(rng)) / 3.0);

  std::vector<std::string> args;
  std::string got;
  for (float f : floats) {
    // The bit pattern goes to Python instead of decimal text, so both sides start from exactly the
    // same number.
    args.push_back("f" + std::to_string(std::bit_cast<uint32_t>(f)));
    // Two results per input, the direct one first, in the order in which the script appends them.
    got += std::to_string(FromFloat(f).raw) + " " + std::to_string(FromDecimal7(f).raw) + " ";
  }
  for (double d : doubles) {
    args.push_back("d" + std::to_string(std::bit_cast<uint64_t>(d)));
    got += std::to_string(FromDouble(d).raw) + " " + std::to_string(FromDecimal15(d).raw) + " ";
  }
  // Fractions hold the input without loss. The decimal context rounds to the given number of
  // digits with ties to even, and the scaled value is then truncated toward zero.
  const char* script = R"(
import sys, struct, math
from fractions import Fraction
from decimal import Decimal, Context, ROUND_HALF_EVEN
out = []
for a in sys.argv[1:]:
    if a[0] == 'f':
        x = struct.unpack('<f', struct.pack('<I', int(a[1:])))[0]; prec = 7
    else:
        x = struct.unpack('<d', struct.pack('<Q', int(a[1:])))[0]; prec = 15
    exact = Fraction(x)
    dec = Context(prec=prec, rounding=ROUND_HALF_EVEN).plus(Decimal(x))
    for v in (exact, Fraction(dec)):
        out.append(str(math.trunc(v * 2**32)))
print(' '.join(out))
)";
  std::string want;
  ASSERT_EQ(RunPython(script, args, &want), 0);
  EXPECT_EQ(ParseInts(got), ParseInts(want));
}

// The range ends at 2^31, about 2.147e9, so 3e9 is already outside. The five conversions log one
// warning apiece, the NaN included.
TEST(FixConvertTest, OutOfRangeSaturatesWithAWarningAndNaNIsZero) {
  tabla::testing::LogCapture log;
  EXPECT_EQ(FromFloat(3e9f), Fix64::Max());
  EXPECT_EQ(FromDecimal7(-3e9f), Fix64::Min());
  EXPECT_EQ(FromDouble(1e300), Fix64::Max());
  EXPECT_EQ(FromFloat(std::numeric_limits<float>::quiet_NaN()), Fix64::Zero());
  EXPECT_EQ(FromDecimal15(std::numeric_limits<double>::infinity()), Fix64::Max());
  ASSERT_EQ(log.size(), 5u);
  for (const auto& e : log.entries) EXPECT_EQ(e.type, LogType::Warning);
}

TEST(Fix64Test, ArithmeticAgreesWithExactRationals) {
  std::mt19937_64 rng(6103);
  std::vector<std::string> args;
  std::string got;
  // Draws a signed value of less than the given number of bits by keeping the top bits of one
  // random number and taking the sign from another. The widths used run from 10 to 59, so the
  // shift stays within 5 to 54.
  auto draw = [&](int bits) {
    int64_t v = static_cast<int64_t>(rng() >> (64 - bits));
    return (rng() & 1) ? -v : v;
  };
  for (int i = 0; i < 300; ++i) {
    // The widths cycle with periods 40 and 50 and so meet in many combinations. Two 59-bit
    // operands can give a product near 2^86, far past the 63-bit limit, which brings saturation
    // into the comparison.
    Fix64 a = Fix64::FromRaw(draw(20 + i % 40));
    Fix64 b = Fix64::FromRaw(draw(10 + i % 50));
    // The script divides by this value as an exact fraction, so zero is replaced; division by zero
    // has its own cases in the next test.
    if (b.raw == 0) b.raw = 1;
    args.push_back(std::to_string(a.raw) + ":" + std::to_string(b.raw));
    // The root of x / 2^32 in raw units is the root of x * 2^32, which the script takes with
    // integer arithmetic. Abs keeps the input in the domain of the root.
    got += std::to_string((a * b).raw) + " " + std::to_string((a / b).raw) + " " +
           std::to_string(Sqrt(Abs(a)).raw) + " ";
  }
  // Exact rule: products floor, quotients truncate, roots floor; then saturate at the raw range.
  const char* script = R"(
import sys, math
from fractions import Fraction
lo, hi = -2**63, 2**63 - 1
sat = lambda v: max(lo, min(hi, v))
out = []
for a in sys.argv[1:]:
    x, y = (int(t) for t in a.split(':'))
    out.append(sat(math.floor(Fraction(x * y, 2**32))))
    out.append(sat(math.trunc(Fraction(x * 2**32, y))))
    out.append(math.isqrt(abs(x) * 2**32))
print(' '.join(map(str, out)))
)";
  std::string want;
  ASSERT_EQ(RunPython(script, args, &want), 0);
  EXPECT_EQ(ParseInts(got), ParseInts(want));
}

TEST(Fix64Test, EdgesSaturateAndAreCounted) {
  // The counter outlives a single test, so it starts from zero here to make the total below exact.
  ResetSaturationCount();
  struct Case {
    const char* what;
    Fix64 got;
    Fix64 want;
  } cases[] = {
      {"max + 1", Fix64::Max() + Fix64::FromRaw(1), Fix64::Max()},
      {"min - 1", Fix64::Min() - Fix64::FromRaw(1), Fix64::Min()},
      {"-min", -Fix64::Min(), Fix64::Max()},
      {"big product", Fix64::FromInt(1 << 20) * Fix64::FromInt(1 << 20), Fix64::Max()},
      {"negative big product", Fix64::FromInt(1 << 20) * Fix64::FromInt(-(1 << 20)), Fix64::Min()},
      {"x / 0", Fix64::FromInt(3) / Fix64::Zero(), Fix64::Max()},
      {"-x / 0", Fix64::FromInt(-3) / Fix64::Zero(), Fix64::Min()},
      {"sqrt of a negative", Sqrt(Fix64::FromInt(-4)), Fix64::Zero()},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  // One count for each of the eight cases, including the negative root, whose result is zero and
  // not a limit.
  EXPECT_EQ(SaturationCount(), 8u);
  EXPECT_EQ(Fix64::Zero() / Fix64::Zero(), Fix64::Zero());
  EXPECT_EQ((Fix64::FromInt(-3) / Fix64::FromInt(2)).raw, -Fix64::kOne * 3 / 2);  // truncates
  EXPECT_EQ((Fix64::FromRaw(-1) * Fix64::Half()).raw, -1);                         // floors
  // The root is about 6074000999.95 units, so rounding to nearest would end in 1000.
  EXPECT_EQ(Sqrt(Fix64::FromInt(2)).raw, 6074000999);
  // Ordinary rounding and 0 / 0 must not count as saturation, so the total has not moved.
  EXPECT_EQ(SaturationCount(), 8u);
}

TEST(FixMathTest, QuaternionsRotateAndIntegrateWithoutFloats) {
  // A quarter turn about z (z first in the engine's order) takes x to y.
  Fix64 s = Sqrt(Fix64::Half());
  // A rotation by an angle stores the sine and cosine of half of it. For 90 degrees both are the
  // square root of 1/2, placed in z and w.
  FixQuat quarter{Fix64::Zero(), Fix64::Zero(), s, s};
  FixVec3 x{Fix64::One(), Fix64::Zero(), Fix64::Zero()};
  FixVec3 turned = Rotate(quarter, x);
  // 16 raw units are about 4e-9, which leaves room for rounding in the root and the products.
  EXPECT_LT(Abs(turned.x).raw, 16);
  EXPECT_LT(Abs(turned.y - Fix64::One()).raw, 16);
  // Spinning at pi/2 rad/s for a second in small steps ends near the quarter turn, still unit length.
  FixQuat q;
  // 314159265 / 200000000 is 1.570796325, a quarter turn per second, written as a ratio of
  // integers so that no float enters the calculation.
  FixVec3 w{Fix64::Zero(), Fix64::Zero(), Fix64::Ratio(314159265, 200000000)};
  for (int i = 0; i < 1000; ++i) q = Integrate(q, w, Fix64::Ratio(1, 1000));
  EXPECT_NEAR(q.z.ToDouble(), 0.70710678, 2e-3);
  EXPECT_NEAR(q.w.ToDouble(), 0.70710678, 2e-3);
  Wide norm = MulWide(q.x, q.x) + MulWide(q.y, q.y) + MulWide(q.z, q.z) + MulWide(q.w, q.w);
  // The length is held far more tightly than the direction: small steps may drift by 2e-3 in
  // angle, but the quaternion must stay normalized.
  EXPECT_NEAR(Narrow(norm).ToDouble(), 1.0, 1e-8);
}

}  // namespace
}  // namespace engine::fixedphysics
