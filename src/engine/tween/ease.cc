/*
 * Computes eased progress from closed formulas, without state. EaseValue settles the exact ends
 * first, then picks the formula; the longer shapes have helpers, and the in-out shapes join two
 * halves at the middle. Results may leave [0, 1] for the Back and Elastic shapes, so code that
 * uses them must cope with values below 0 and above 1.
 */
#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine::tween {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBack = 1.70158;

// Four parabolas, each shifted to its own low point, that meet at height 1. At t = 1 / 2.75 the
// first gives 1, and the second gives 0.25 + 0.75 = 1.
double OutBounce(double t) {
  constexpr double k = 7.5625, d = 2.75;
  if (t < 1 / d) return k * t * t;
  if (t < 2 / d) {
    t -= 1.5 / d;
    return k * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return k * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return k * t * t + 0.984375;
}

double InBounce(double t) {
  return 1 - OutBounce(1 - t);
}

// The sine only fades towards the ends, hence the exact tests: at t = 0 the "in" formula would
// give about -0.0005 instead of 0.
double Elastic(double t, bool in) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  constexpr double p = 0.3, s = p / 4;
  if (in) return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1 - s) * 2 * kPi / p);
  return std::pow(2, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

// Both halves give 0.5 at u = 1, where the sine is -1, so the curve has no jump there.
double InOutElastic(double t) {
  if (t == 0) return 0;
  if (t == 1) return 1;
  constexpr double p = 0.45, s = p / 4;
  const double u = 2 * t;
  if (u < 1) return -0.5 * std::pow(2, 10 * (u - 1)) * std::sin((u - 1 - s) * 2 * kPi / p);
  return std::pow(2, -10 * (u - 1)) * std::sin((u - 1 - s) * 2 * kPi / p) * 0.5 + 1;
}

double InOutQuad(double t) {
  return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
}

// With 2 flashes, t = 0.9 gives t * n = 1.8, so k = 1 and u = 0.8; the odd slice runs backwards
// and Flash returns 0.2. At t = 1 the clamp keeps k = 1 with u = 1, so an even count ends at 0.
double Flash(Ease shape, double t, int flashes) {
  const int n = flashes < 1 ? 1 : flashes;
  int k = static_cast<int>(std::floor(t * n));
  if (k >= n) k = n - 1;
  if (k < 0) k = 0;
  const double u = t * n - k;
  double f = u;
  if (shape == Ease::InFlash) f = u * u;
  if (shape == Ease::OutFlash) f = -u * (u - 2);
  if (shape == Ease::InOutFlash) f = InOutQuad(u);
  return k % 2 == 0 ? f : 1 - f;
}

}  // namespace

double EaseValue(Ease ease, double t, int flashes) {
  // The range test needs the four Flash values to stay adjacent in the enum. They skip the exact
  // ends because an even count must give 0 at t = 1; InternalZero skips them because it gives 1 at
  // t = 0.
  const bool flash = ease >= Ease::Flash && ease <= Ease::InOutFlash;
  // Exact ends, whatever the rounding of the formulas.
  if (ease != Ease::InternalZero && ease != Ease::InternalCustom && !flash) {
    if (t == 0) return 0;
    if (t == 1) return 1;
  }
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return InOutQuad(t);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return std::pow(t - 1, 3) + 1;
    case Ease::InOutCubic:
      return t < 0.5 ? 4 * t * t * t : 4 * std::pow(t - 1, 3) + 1;
    case Ease::InQuart:
      return std::pow(t, 4);
    case Ease::OutQuart:
      return 1 - std::pow(t - 1, 4);
    case Ease::InOutQuart:
      return t < 0.5 ? 8 * std::pow(t, 4) : 1 - 8 * std::pow(t - 1, 4);
    case Ease::InQuint:
      return std::pow(t, 5);
    case Ease::OutQuint:
      return std::pow(t - 1, 5) + 1;
    case Ease::InOutQuint:
      return t < 0.5 ? 16 * std::pow(t, 5) : 16 * std::pow(t - 1, 5) + 1;
    case Ease::InExpo:
      return t == 0 ? 0 : std::pow(2, 10 * (t - 1));
    case Ease::OutExpo:
      return t == 1 ? 1 : 1 - std::pow(2, -10 * t);
    case Ease::InOutExpo:
      if (t == 0) return 0;
      if (t == 1) return 1;
      return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Ease::InCirc:
      // Needs t within [-1, 1]; t = 1.1 would take the root of -0.21 and give NaN.
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                     : (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1) / 2;
    case Ease::InElastic:
      return Elastic(t, true);
    case Ease::OutElastic:
      return Elastic(t, false);
    case Ease::InOutElastic:
      return InOutElastic(t);
    case Ease::InBack:
      // Dips below 0 before rising: t = 0.5 gives about -0.088.
      return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
      const double u = t - 1;
      return u * u * ((kBack + 1) * u + kBack) + 1;
    }
    case Ease::InOutBack: {
      constexpr double c = kBack * 1.525;
      const double u = 2 * t;
      if (u < 1) return u * u * ((c + 1) * u - c) / 2;
      const double v = u - 2;
      return (v * v * ((c + 1) * v + c) + 2) / 2;
    }
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half runs a full bounce at half height: t = 0.25 gives (1 - OutBounce(0.5)) / 2,
      // about 0.117.
      return t < 0.5 ? InBounce(2 * t) / 2 : OutBounce(2 * t - 1) / 2 + 0.5;
    case Ease::Flash:
    case Ease::InFlash:
    case Ease::OutFlash:
    case Ease::InOutFlash:
      return Flash(ease, t, flashes);
    case Ease::InternalZero:
      return 1;
    case Ease::InternalCustom:
      return t;
    case Ease::Unset:
    case Ease::OutQuad:
    default:
      return -t * (t - 2);
  }
}

Ease EaseFromNumber(int number) {
  // The range is checked before the cast, so kEaseCount must grow with the enum or a new ease
  // would read as Unset.
  return number >= 0 && number < kEaseCount ? static_cast<Ease>(number) : Ease::Unset;
}

}  // namespace engine::tween
