// CurveUtility: fits a recorded waypoint path between new end points, keeping its shape.
//
// CalculatePath(P, B, E) copies P with R[0] = B and R[n-1] = E; fewer than three points are returned
// so. Otherwise, with D = E - B, len = |D|, u = D / len and v = (D.y, -D.x, 0) / |(D.x, D.y)| (each
// zero when its length is at most 0.00001), s = -1 when the x direction of the new ends differs from
// that of the recorded ones ((B.x < E.x) != (P[0].x < P[n-1].x)), else 1, every interior point is
// R[i] = B + len (h u + s g v), with h and g the along-track and cross-track factors of P[i] relative
// to L = P[n-1] - P[0] (GetPointAxisFactor). For a flat path that is rotation and uniform scaling onto
// the new ends, mirrored across the begin-to-end line when the horizontal direction reverses. A
// recorded path that ends where it began (|L|² at most 1e-10) has no direction: its factors are 0
// and the interior points sit on B.
#pragma once

#include <vector>

#include "engine/base/vector.h"

namespace tabla {

class CurveUtility {
 public:
  static std::vector<engine::Vector3> CalculatePath(const std::vector<engine::Vector3>& oldPathPointsList,
                                                    const engine::Vector3& newBeginPos,
                                                    const engine::Vector3& newEndPos);
  // (h, g): h = (w · L) / |L|², g = (w.x L.y - w.y L.x) / |L|², with w = P[idx] - P[0].
  static engine::Vector2 GetPointAxisFactor(const std::vector<engine::Vector3>& oldPathPointsList, int idx);
  // Whether the new ends run the other way in x than the recorded ones.
  static bool GetNeedRevertAxisX(const std::vector<engine::Vector3>& oldPathPointsList,
                                 const engine::Vector3& newBeginPos, const engine::Vector3& newEndPos);
  // -1 when reverted, else 1.
  static float GetAxisDirection(const std::vector<engine::Vector3>& oldPathPointsList,
                                const engine::Vector3& newBeginPos, const engine::Vector3& newEndPos);
};

}  // namespace tabla
