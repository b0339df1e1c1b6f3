/*
 * Checks that the random generator yields an exact sequence and that the shapes built on it are
 * evenly spread. One test writes a fixed series of draws as text and compares it with a Python
 * model; others set or replay the four-word state and probe the ends of ranges. The draws of a
 * generator share one stream, so the order and number of calls matter as much as their arguments.
 */
#include "engine/base/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "support/media_python.h"

namespace engine {
namespace {

// The same recurrence written independently in Python, with float32 rounding emulated per operation.
// It prints, for each seed, raw draws, value() bit patterns, float and int ranges and the final state.
constexpr const char* kPythonReference = R"PY(
import struct, sys
M = 0xFFFFFFFF
def f32(x): return struct.unpack('<f', struct.pack('<f', x))[0]
def bits(x): return struct.unpack('<I', struct.pack('<f', x))[0]
class Xorshift128:
    def __init__(self, seed):
        s0 = seed & M
        s1 = (s0 * 1812433253 + 1) & M
        s2 = (s1 * 1812433253 + 1) & M
        s3 = (s2 * 1812433253 + 1) & M
        self.s = [s0, s1, s2, s3]
    def next(self):
        s0, s1, s2, s3 = self.s
        t = (s0 ^ (s0 << 11)) & M
        self.s = [s1, s2, s3, (s3 ^ (s3 >> 19) ^ t ^ (t >> 8)) & M]
        return self.s[3]
    def value(self):
        return f32((self.next() & 0x7FFFFF) / 8388607.0)
    def range_float(self, lo, hi):
        t = self.value()
        lo, hi = f32(lo), f32(hi)
        return f32(f32(t * hi) + f32(f32(1.0 - t) * lo))
    def range_int(self, lo, hi):
        if hi > lo: return lo + self.next() % (hi - lo)
        if hi < lo: return lo - self.next() % (lo - hi)
        return lo
for seed in [int(a) for a in sys.argv[1:]]:
    g = Xorshift128(seed)
    out = ['seed', seed, 'u'] + [g.next() for _ in range(8)]
    out += ['v'] + [bits(g.value()) for _ in range(8)]
    out += ['rf'] + [bits(g.range_float(-3.5, 7.25)) for _ in range(4)]
    out += [bits(g.range_float(5, -5)) for _ in range(2)] + [bits(g.range_float(0.1, 0.7)) for _ in range(2)]
    out += ['ri'] + [g.range_int(0, 10) for _ in range(4)] + [g.range_int(-5, 5) for _ in range(2)]
    out += [g.range_int(10, 0) for _ in range(4)] + [g.range_int(3, 3)]
    out += [g.range_int(-2**31, 2**31 - 1) for _ in range(2)] + [g.range_int(2**31 - 1, -2**31) for _ in range(2)]
    out += ['state'] + g.s
    print(' '.join(str(x) for x in out))
)PY";

// Gives the raw bits of a float so that the comparison with Python is exact; decimal text could
// hide a difference in the last bit. memcpy reads the bits without breaking the aliasing rules.
uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Builds the line that the Python loop prints for the same seed. The calls must keep the order and
// number used in kPythonReference, since one extra draw shifts what follows, and the spacing and
// newline count too because the texts are compared whole.
std::string Transcript(int seed) {
  RandomGenerator g(seed);
  std::ostringstream out;
  out << "seed " << seed << " u";
  for (int i = 0; i < 8; ++i) out << " " << g.NextUInt();
  out << " v";
  for (int i = 0; i < 8; ++i) out << " " << Bits(g.value());
  out << " rf";
  for (int i = 0; i < 4; ++i) out << " " << Bits(g.Range(-3.5f, 7.25f));
  for (int i = 0; i < 2; ++i) out << " " << Bits(g.Range(5.0f, -5.0f));
  for (int i = 0; i < 2; ++i) out << " " << Bits(g.Range(0.1f, 0.7f));
  out << " ri";
  for (int i = 0; i < 4; ++i) out << " " << g.Range(0, 10);
  for (int i = 0; i < 2; ++i) out << " " << g.Range(-5, 5);
  for (int i = 0; i < 4; ++i) out << " " << g.Range(10, 0);
  // Equal bounds take no draw, so the wide ranges below continue from the state that the tenth int
  // draw left.
  out << " " << g.Range(3, 3);
  for (int i = 0; i < 2; ++i) out << " " << g.Range(INT_MIN, INT_MAX);
  for (int i = 0; i < 2; ++i) out << " " << g.Range(INT_MAX, INT_MIN);
  const auto s = g.state();
  out << " state " << s.s0 << " " << s.s1 << " " << s.s2 << " " << s.s3 << "\n";
  return out.str();
}

TEST(RandomTest, SequencesMatchAnIndependentImplementation) {
  // The seed becomes the first state word modulo 2^32, so -1 starts from 0xFFFFFFFF. The int
  // limits cover both ends of the seed type.
  const int seeds[] = {0, 1, -1, 42, 1945, 123456789, INT_MIN, INT_MAX};
  std::vector<std::string> args;
  std::string want;
  for (int seed : seeds) {
    args.push_back(std::to_string(seed));
    want += Transcript(seed);
  }
  std::string got;
  ASSERT_EQ(tabla::testing::RunPython(kPythonReference, args, &got), 0);
  EXPECT_EQ(want, got);
}

TEST(RandomTest, SeedingFollowsTheMultiplierChain) {
  RandomGenerator g;
  g.InitState(5);
  // Unsigned literals make the chain wrap modulo 2^32: 5 * 1812433253 + 1 = 9062166266, which
  // leaves 472231674 as the second word.
  const RandomGenerator::State want{5u, 5u * 1812433253u + 1u, (5u * 1812433253u + 1u) * 1812433253u + 1u,
                                    ((5u * 1812433253u + 1u) * 1812433253u + 1u) * 1812433253u + 1u};
  EXPECT_EQ(g.state(), want);
}

TEST(RandomTest, SavedStateReplaysTheSequence) {
  RandomGenerator g(777);
  for (int i = 0; i < 10; ++i) g.NextUInt();
  const RandomGenerator::State saved = g.state();
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(i % 2 ? g.value() : g.Range(-10.0f, 10.0f));
  const int first_int = g.Range(0, 1000);
  g.set_state(saved);
  for (int i = 0; i < 50; ++i) ASSERT_EQ(first[i], i % 2 ? g.value() : g.Range(-10.0f, 10.0f)) << i;
  EXPECT_EQ(g.Range(0, 1000), first_int);

  // The process-wide generator behaves the same and saves and restores its state too.
  Random::InitState(777);
  for (int i = 0; i < 10; ++i) Random::NextUInt();
  EXPECT_EQ(Random::state(), saved);
  const float a = Random::value(), b = Random::value();
  Random::set_state(saved);
  EXPECT_EQ(Random::value(), a);
  EXPECT_EQ(Random::value(), b);
}

TEST(RandomTest, IntRangeRules) {
  struct Case {
    int min, max;
    std::set<int> all_values;  // every value the range can give
  };
  const Case cases[] = {
      {0, 3, {0, 1, 2}}, {3, 0, {3, 2, 1}}, {-2, 2, {-2, -1, 0, 1}}, {5, 5, {5}},
      {7, 8, {7}},       {8, 7, {8}},       {-1, -4, {-1, -2, -3}},
  };
  RandomGenerator g(99);
  for (const auto& c : cases) {
    std::set<int> seen;
    // The second bound is left out in both directions: Range(3, 0) is 3 - draw % 3, which gives 3,
    // 2 or 1. With at most four possible values, 500 draws make a missing one practically
    // impossible, and the fixed seed keeps the outcome repeatable.
    for (int i = 0; i < 500; ++i) seen.insert(g.Range(c.min, c.max));
    EXPECT_EQ(seen, c.all_values) << "Range(" << c.min << ", " << c.max << ")";
  }
  const auto before = g.state();
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_EQ(g.state(), before) << "an empty range draws nothing";
  for (int i = 0; i < 1000; ++i) {
    // The width 4294967295 fits in 32 unsigned bits but not in an int. The largest remainder is
    // 4294967294, which added to INT_MIN gives INT_MAX - 1.
    const int wide = g.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(RandomTest, FloatRangesIncludeBothEnds) {
  // With s0 = 0 a draw is s3 ^ (s3 >> 19), which is its own inverse: state {0, _, _, d ^ (d >> 19)}
  // draws d.
  auto drawing = [](uint32_t d) { return RandomGenerator::State{0, 1, 2, d ^ (d >> 19)}; };
  RandomGenerator g;
  g.set_state(drawing(0xFF7FFFFF));  // low 23 bits all ones
  EXPECT_EQ(g.value(), 1.0f);
  // The value() call used up the prepared draw, so the state is set again. With t = 1 the blend 1
  // * 0.7 + 0 * 0.1 must hit the upper bound exactly.
  g.set_state(drawing(0xFF7FFFFF));
  EXPECT_EQ(g.Range(0.1f, 0.7f), 0.7f);
  g.set_state(drawing(0xFF800000));  // low 23 bits zero
  EXPECT_EQ(g.value(), 0.0f);
  g.set_state(drawing(0xFF800000));
  EXPECT_EQ(g.Range(0.1f, 0.7f), 0.1f);
  g.InitState(3);
  for (int i = 0; i < 1000; ++i) {
    const float v = g.Range(-2.0f, 6.0f);
    ASSERT_GE(v, -2.0f);
    ASSERT_LE(v, 6.0f);
  }
  EXPECT_EQ(g.Range(4.0f, 4.0f), 4.0f);
}

TEST(RandomTest, GeometricDrawsAreUniform) {
  RandomGenerator g(2024);
  // At 40000 draws the standard error of a share near 0.25 is about 0.002, so a tolerance of 0.01
  // passes an even spread and still catches a skewed one.
  constexpr int kDraws = 40000;
  int circle_inner = 0, sphere_upper_cap = 0, ball_inner = 0;
  double value_sum = 0, rotated_z_squared = 0;
  for (int i = 0; i < kDraws; ++i) {
    value_sum += g.value();
    const Vector2 c = g.insideUnitCircle();
    ASSERT_LE(c.magnitude(), 1.0f + 1e-6f);
    circle_inner += c.magnitude() < 0.5f;
    const Vector3 s = g.onUnitSphere();
    ASSERT_NEAR(s.magnitude(), 1.0f, 1e-5f);
    sphere_upper_cap += s.z > 0.5f;
    const Vector3 b = g.insideUnitSphere();
    ASSERT_LE(b.magnitude(), 1.0f + 1e-6f);
    ball_inner += b.magnitude() < 0.5f;
    const Quaternion q = g.rotation();
    ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    const float z = (q * Vector3::forward).z;
    // A unit vector has x*x + y*y + z*z = 1, so evenly spread directions give z*z a mean of 1/3.
    rotated_z_squared += z * z;
  }
  EXPECT_NEAR(value_sum / kDraws, 0.5, 0.01);
  // A radius drawn uniformly would put half of the points within 0.5. Even area puts 0.5 * 0.5 =
  // 0.25 there, and even volume 0.125.
  EXPECT_NEAR(circle_inner / double{kDraws}, 0.25, 0.01);      // area ratio
  EXPECT_NEAR(sphere_upper_cap / double{kDraws}, 0.25, 0.01);  // cap above z = 0.5 is a quarter
  EXPECT_NEAR(ball_inner / double{kDraws}, 0.125, 0.01);       // volume ratio
  EXPECT_NEAR(rotated_z_squared / kDraws, 1.0 / 3.0, 0.01);    // uniform directions
}

TEST(RandomTest, ColorHsvStaysInItsRanges) {
  RandomGenerator g(8);
  for (int i = 0; i < 200; ++i) {
    // The bounds come in pairs for hue, saturation, value and alpha. Equal bounds pin saturation
    // to 1 and value to 0.5, so converting back must return them; hue is left free and not
    // checked.
    const Color c = g.ColorHSV(0.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.2f, 0.4f);
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    ASSERT_NEAR(s, 1.0f, 1e-5f);
    ASSERT_NEAR(v, 0.5f, 1e-5f);
    ASSERT_GE(c.a, 0.2f);
    ASSERT_LE(c.a, 0.4f);
  }
}

}  // namespace
}  // namespace engine
