// Color: float RGBA (nominally [0, 1], HDR values allowed). Color32: RGBA in bytes.
//
// Color32 widens to Color implicitly (byte / 255); Color narrows to Color32 explicitly, each component
// clamped to [0, 1] and rounded (halves to even) to the nearest of 0..255. Color's == is approximate
// (as for Vector4); Color32's is exact. Lerp clamps t (Color32::Lerp truncates towards zero).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/base/mathf.h"
#include "engine/base/vector.h"

namespace engine {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}
  constexpr Color(const Color32& c);
  explicit constexpr Color(const Vector4& v) : r(v.x), g(v.y), b(v.z), a(v.w) {}
  explicit constexpr operator Vector4() const { return {r, g, b, a}; }

  static const Color red, green, blue, white, black, yellow, cyan, magenta, gray, grey, clear;

  float& operator[](size_t i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  float operator[](size_t i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

  // Perceived brightness (Rec. 601 weights).
  float grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  float maxColorComponent() const { return Mathf::Max(Mathf::Max(r, g), b); }
  // The colour with its RGB moved from sRGB to linear space and back (alpha unchanged).
  Color linear() const;
  Color gamma() const;

  static Color Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Color LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  // Hue, saturation and value in [0, 1]; hue wraps. Alpha is 1. With hdr off, RGB is clamped to [0, 1].
  static Color HSVToRGB(float h, float s, float v, bool hdr = true);
  static void RGBToHSV(const Color& rgb, float& h, float& s, float& v);
};

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : r(r), g(g), b(b), a(a) {}
  explicit Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  uint8_t& operator[](size_t i) { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
  uint8_t operator[](size_t i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }

  static Color32 Lerp(Color32 a, Color32 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
  static Color32 LerpUnclamped(Color32 a, Color32 b, float t);

  friend bool operator==(Color32, Color32) = default;

 private:
  static uint8_t ToByte(float f) {
    if (!(f > 0.0f)) return 0;  // also NaN
    return static_cast<uint8_t>(Mathf::Round(Mathf::Min(f, 1.0f) * 255.0f));
  }
};

constexpr Color::Color(const Color32& c)
    : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};

inline Color operator+(const Color& x, const Color& y) {
  return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
}
inline Color operator-(const Color& x, const Color& y) {
  return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
}
inline Color operator*(const Color& x, const Color& y) {
  return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
}
inline Color operator*(const Color& x, float d) {
  return {x.r * d, x.g * d, x.b * d, x.a * d};
}
inline Color operator*(float d, const Color& x) {
  return x * d;
}
inline Color operator/(const Color& x, float d) {
  return {x.r / d, x.g / d, x.b / d, x.a / d};
}
inline bool operator==(const Color& x, const Color& y) {
  return Vector4(x) == Vector4(y);
}

}  // namespace engine
