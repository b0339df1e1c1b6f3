// Eases: the shape of a tween's progress. Each maps t in [0, 1] to the eased fraction; every ease
// but the Flash family with an even count gives 0 at t = 0 and 1 at t = 1.
//
// The numbers are those stored in the content's configs. With c = 1.70158 (Back), p the period and
// s = p / 4 (Elastic, amplitude 1), the formulas are:
//   0 Unset       = OutQuad                      1 Linear      t
//   2 InSine      1 - cos(t π/2)                 3 OutSine     sin(t π/2)
//   4 InOutSine   -(cos(π t) - 1) / 2
//   5 InQuad      t²                             6 OutQuad     -t (t - 2)
//   7 InOutQuad   t < ½: 2t²;  else -1 + (4 - 2t) t
//   8 InCubic     t³                             9 OutCubic    (t - 1)³ + 1
//  10 InOutCubic  t < ½: 4t³;  else 4 (t - 1)³ + 1
//  11 InQuart     t⁴                            12 OutQuart    1 - (t - 1)⁴
//  13 InOutQuart  t < ½: 8t⁴;  else 1 - 8 (t - 1)⁴
//  14 InQuint     t⁵                            15 OutQuint    (t - 1)⁵ + 1
//  16 InOutQuint  t < ½: 16t⁵; else 16 (t - 1)⁵ + 1
//  17 InExpo      t = 0: 0; else 2^(10 (t - 1))
//  18 OutExpo     t = 1: 1; else 1 - 2^(-10 t)
//  19 InOutExpo   t = 0: 0; t = 1: 1; t < ½: 2^(20t - 10) / 2; else (2 - 2^(-20t + 10)) / 2
//  20 InCirc      1 - √(1 - t²)                 21 OutCirc     √(1 - (t - 1)²)
//  22 InOutCirc   t < ½: (1 - √(1 - 4t²)) / 2;  else (√(1 - (2t - 2)²) + 1) / 2
//  23 InElastic   p = 0.3;  t = 0: 0; t = 1: 1; else -2^(10 (t - 1)) sin((t - 1 - s) 2π / p)
//  24 OutElastic  p = 0.3;  t = 0: 0; t = 1: 1; else 2^(-10 t) sin((t - s) 2π / p) + 1
//  25 InOutElastic p = 0.45, u = 2t; t = 0: 0; t = 1: 1;
//                 u < 1: -2^(10 (u - 1)) sin((u - 1 - s) 2π / p) / 2;
//                 else 2^(-10 (u - 1)) sin((u - 1 - s) 2π / p) / 2 + 1
//  26 InBack      t² ((c + 1) t - c)            27 OutBack     (t - 1)² ((c + 1)(t - 1) + c) + 1
//  28 InOutBack   c' = 1.525 c, u = 2t; u < 1: u² ((c' + 1) u - c') / 2;
//                 else ((u - 2)² ((c' + 1)(u - 2) + c') + 2) / 2
//  30 OutBounce   t < 1/2.75: 7.5625 t²;  t < 2/2.75: 7.5625 (t - 1.5/2.75)² + 0.75;
//                 t < 2.5/2.75: 7.5625 (t - 2.25/2.75)² + 0.9375;  else 7.5625 (t - 2.625/2.75)² + 0.984375
//  29 InBounce    1 - OutBounce(1 - t)
//  31 InOutBounce t < ½: InBounce(2t) / 2;  else OutBounce(2t - 1) / 2 + ½
//  32-35 Flash, InFlash, OutFlash, InOutFlash: n flashes (default 1) split [0, 1] into n equal slices
//                 k = 0 .. n-1 (t = 1 falls in the last); u = t n - k is shaped by t (Flash),
//                 InQuad, OutQuad or InOutQuad into f; the value is f for even k and 1 - f for odd k,
//                 so it runs 0 → 1, 1 → 0, ...
//  36 internal zero: 1 for every t
//  37 custom curve: the tween's AnimationCurve evaluated at t (here: Linear when asked without one)
// Any other number reads as OutQuad.
#pragma once

#include <optional>
#include <string_view>

namespace engine::tween {

enum class Ease : int {
  Unset = 0,
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
  InternalZero,
  InternalCustom,
};

constexpr int kEaseCount = 38;

// The eased fraction at t; `flashes` is the Flash family's count (values below 1 count as 1).
double EaseValue(Ease ease, double t, int flashes = 1);

// The ease for a number as the configs store it; numbers outside 0..37 give Unset.
Ease EaseFromNumber(int number);

}  // namespace engine::tween
