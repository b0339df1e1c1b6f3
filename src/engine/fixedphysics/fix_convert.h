// Conversions between the engine's floats and 32.32 fixed point. These rules are frozen: every Plinko
// table is only valid for them (docs/scenes.md).
//
// - FromFloat / FromDouble: the exact value times 2^32, truncated toward zero.
// - FromDecimal7 (float) / FromDecimal15 (double): the value rounded to 7 (15) significant decimal
//   digits first (round half to even on the exact binary value), then the exact decimal times 2^32,
//   truncated. So a size of 0.1f scales as exactly 0.1.
// - A value beyond the range saturates and logs a warning; NaN gives 0 (with a warning).
// - ToFloat: the raw value converted to single precision, then times 2^-32.
#pragma once

#include <cstdint>

#include "engine/fixedphysics/fix64.h"

namespace engine::fixedphysics {

Fix64 FromFloat(float value);
Fix64 FromDouble(double value);
Fix64 FromDecimal7(float value);
Fix64 FromDecimal15(double value);
float ToFloat(Fix64 value);

}  // namespace engine::fixedphysics
