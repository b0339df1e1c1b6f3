/*
 * Checks colour arithmetic on the float type Color and the byte type Color32: conversion between
 * them, interpolation, HSV and derived values such as grayscale and linear light. Float results go
 * through ExpectNear, which compares the four channels within a tolerance, while byte results must
 * match exactly. The HSV table is run in both directions, so each row tests a conversion and its
 * inverse.
 */
#include "engine/base/color.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

void ExpectNear(const Color& got, const Color& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.r, want.r, tolerance);
  EXPECT_NEAR(got.g, want.g, tolerance);
  EXPECT_NEAR(got.b, want.b, tolerance);
  EXPECT_NEAR(got.a, want.a, tolerance);
}

TEST(ColorTest, Color32ConversionClampsAndRounds) {
  struct Case {
    float value;
    uint8_t byte;
  };
  // 0.498 * 255 is about 126.99 and must give 127, so truncating would fail. NaN has no place in
  // the range and maps to 0, while infinity clamps to 255.
  const Case cases[] = {
      {0.0f, 0},
      {1.0f, 255},
      {0.5f, 128} /* 127.5: half to even */,
      {0.498f, 127},
      {1.5f, 255},
      {-0.2f, 0},
      {2.0f / 255.0f, 2},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::infinity(), 255},
  };
  for (const auto& c : cases) {
    const Color32 converted(Color(c.value, c.value, c.value, c.value));
    EXPECT_EQ(converted, Color32(c.byte, c.byte, c.byte, c.byte)) << c.value;
  }
  const Color widened = Color32(255, 128, 0, 51);
  ExpectNear(widened, {1.0f, 128 / 255.0f, 0.0f, 0.2f});
  // Every byte must survive the trip to float and back unchanged.
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<uint8_t>(b);
    ASSERT_EQ(Color32(Color(Color32(byte, byte, byte, byte))).r, byte);
  }
}

TEST(ColorTest, LerpClampsTAndColor32Truncates) {
  ExpectNear(Color::Lerp(Color::black, Color::white, 0.25f), {0.25f, 0.25f, 0.25f, 1.0f});
  ExpectNear(Color::Lerp(Color::black, Color::white, 3.0f), Color::white);
  ExpectNear(Color::LerpUnclamped(Color::clear, Color::white, 2.0f), {2, 2, 2, 2});
  // Halfway is 127.5, which Lerp cuts to 127, although converting 0.5f above rounds to 128.
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 255, 255, 255}, 0.5f), Color32(127, 127, 127, 127));
  EXPECT_EQ(Color32::Lerp({0, 0, 0, 0}, {255, 100, 10, 1}, 2.0f), Color32(255, 100, 10, 1));
  // Without a clamp on t the channels overshoot and are limited afterwards: red 765 becomes 255,
  // green 200 - 300 = -100 becomes 0, blue is 30 and alpha 3.
  EXPECT_EQ(Color32::LerpUnclamped({0, 200, 0, 0}, {255, 100, 10, 1}, 3.0f), Color32(255, 0, 30, 3));
}

TEST(ColorTest, HsvConversions) {
  struct Case {
    float h, s, v;
    Color rgb;
  };
  const Case cases[] = {
      {0.0f, 1.0f, 1.0f, Color::red},
      {1.0f / 3.0f, 1.0f, 1.0f, Color::green},
      {2.0f / 3.0f, 1.0f, 1.0f, Color::blue},
      {0.5f, 0.5f, 1.0f, {0.5f, 1.0f, 1.0f}},
      {5.0f / 6.0f, 1.0f, 0.5f, {0.5f, 0.0f, 0.5f}},
      {0.0f, 0.0f, 0.25f, {0.25f, 0.25f, 0.25f}},
      {0.1f, 0.6f, 0.8f, {0.8f, 0.608f, 0.32f}},
  };
  for (const auto& c : cases) {
    ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
    float h, s, v;
    Color::RGBToHSV(c.rgb, h, s, v);
    // A grey has no defined hue, so h is compared only for saturated colours.
    if (c.s > 0) {
      EXPECT_NEAR(h, c.h, 1e-5f) << c.h;
    }
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
  }
  ExpectNear(Color::HSVToRGB(1.0f, 1.0f, 1.0f), Color::red);  // hue wraps
  // The last argument decides whether a value above 1 is kept or clamped to 1.
  ExpectNear(Color::HSVToRGB(0.0f, 1.0f, 2.0f, true), {2.0f, 0.0f, 0.0f});
  ExpectNear(Color::HSVToRGB(0.0f, 1.0f, 2.0f, false), Color::red);
}

TEST(ColorTest, DerivedValues) {
  EXPECT_NEAR(Color(0.2f, 0.4f, 0.6f).grayscale(), 0.299f * 0.2f + 0.587f * 0.4f + 0.114f * 0.6f, 1e-6f);
  EXPECT_FLOAT_EQ(Color(0.2f, 0.9f, 0.6f).maxColorComponent(), 0.9f);
  // The sRGB transfer curve: 0.5 is 0.2140411 in linear light.
  EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().r, 0.2140411f, 1e-6f);
  EXPECT_FLOAT_EQ(Color(0.5f, 0.5f, 0.5f, 0.3f).linear().a, 0.3f);
  ExpectNear(Color(0.1f, 0.5f, 0.9f).linear().gamma(), {0.1f, 0.5f, 0.9f});
  // Equality is approximate: the blue channels differ slightly as floats and still compare equal.
  EXPECT_TRUE(Color(0.1f, 0.2f, 0.3f) == Color(0.1f, 0.2f, 0.3f + 1e-7f));
  ExpectNear(Color(0.5f, 0.5f, 0.5f, 1) * Color(0.5f, 1, 0, 1), {0.25f, 0.5f, 0, 1});
}

}  // namespace
}  // namespace engine
