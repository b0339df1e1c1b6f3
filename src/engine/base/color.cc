/*
 * Converts colours between sRGB and linear space and between RGB and HSV, and blends byte colours.
 * The float conversions accept components above 1, so HDR values survive unless HSVToRGB is told
 * to clamp.
 */
#include "engine/base/color.h"

#include <cmath>

namespace engine {
namespace {

float SrgbToLinear(float c) {
  // Negative input takes this straight segment too, so pow never gets a negative base.
  if (c <= 0.04045f) return c / 12.92f;
  return std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
  if (c <= 0.0031308f) return c * 12.92f;
  return 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

Color Color::linear() const {
  return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), a};
}

Color Color::gamma() const {
  return {LinearToSrgb(r), LinearToSrgb(g), LinearToSrgb(b), a};
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
  if (s == 0.0f) return {v, v, v, 1.0f};
  if (v == 0.0f) return black;
  // Infinity or NaN would make the sector position NaN, and casting that to int is undefined.
  if (!std::isfinite(h)) h = 0.0f;
  float sector_position = (h - std::floor(h)) * 6.0f;  // hue wrapped into [0, 6)
  // A tiny negative hue such as -1e-9 rounds to exactly 1 after wrapping, giving position 6, which
  // is the same hue as 0.
  if (sector_position >= 6.0f) sector_position = 0.0f;
  const int sector = static_cast<int>(sector_position);
  const float f = sector_position - static_cast<float>(sector);
  // p is the lowest channel, while q falls and t rises across a sector. Hue 0.25 with s = v = 1
  // gives position 1.5, sector 1, f = 0.5 and the colour (0.5, 1, 0).
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  Color c;
  switch (sector) {
    case 0:
      c = {v, t, p, 1.0f};
      break;
    case 1:
      c = {q, v, p, 1.0f};
      break;
    case 2:
      c = {p, v, t, 1.0f};
      break;
    case 3:
      c = {p, q, v, 1.0f};
      break;
    case 4:
      c = {t, p, v, 1.0f};
      break;
    default:
      c = {v, p, q, 1.0f};
      break;
  }
  if (!hdr) c = {Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), 1.0f};
  return c;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
  const float max = rgb.maxColorComponent();
  const float min = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
  const float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue; 0 is reported and the divisions by delta are avoided.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sixths;
  if (max == rgb.r) {
    sixths = (rgb.g - rgb.b) / delta;
  } else if (max == rgb.g) {
    sixths = 2.0f + (rgb.b - rgb.r) / delta;
  } else {
    sixths = 4.0f + (rgb.r - rgb.g) / delta;
  }
  h = sixths / 6.0f;
  // Red as the maximum with more blue than green gives a negative hue: (1, 0, 0.5) yields -0.083,
  // which wraps to 0.917.
  if (h < 0.0f) h += 1.0f;
}

Color32 Color32::LerpUnclamped(Color32 a, Color32 b, float t) {
  auto mix = [t](uint8_t from, uint8_t to) {
    const float value = from + (to - from) * t;
    if (!(value > 0.0f)) return uint8_t{0};  // also NaN
    // The cast truncates, so 0 to 255 at t = 0.5 gives 127. The cap matters because an unclamped t
    // can overshoot the byte range.
    return static_cast<uint8_t>(Mathf::Min(value, 255.0f));
  };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

}  // namespace engine
