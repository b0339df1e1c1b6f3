// gtest checks for the engine's math types, component by component within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include "engine/base/vector.h"

namespace tabla::testing {

inline void ExpectNear(const engine::Vector3& got, const engine::Vector3& want, float tolerance = 1e-5f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace tabla::testing
