/*
 * Refits recorded points to new ends by expressing each interior point as ratios of the recorded
 * begin-to-end line and rebuilding it on the new line. CalculatePath drives the helpers, taking
 * one side sign for the whole path and a factor pair per interior point. The methods keep no state
 * between calls.
 */
#include "ui/tweens/curve_utility.h"

#include <cmath>

namespace tabla {

using engine::Vector2;
using engine::Vector3;

Vector2 CurveUtility::GetPointAxisFactor(const std::vector<Vector3>& p, int idx) {
  if (p.size() < 2 || idx < 0 || idx >= static_cast<int>(p.size())) return Vector2::zero;
  const Vector3 l = p.back() - p.front();
  const Vector3 w = p[static_cast<size_t>(idx)] - p.front();
  const double ll = double{l.x} * l.x + double{l.y} * l.y + double{l.z} * l.z;
  if (ll <= 1e-10) return Vector2::zero;
  const double h = (double{w.x} * l.x + double{w.y} * l.y + double{w.z} * l.z) / ll;
  // The sign gives the side of the line, matching v in CalculatePath. L = (10, 0, 0) and w = (5,
  // 2, 0) give h = 0.5 and g = -0.2; an end 20 to the right puts the point at b + (10, 4, 0).
  const double g = (double{w.x} * l.y - double{w.y} * l.x) / ll;
  return {static_cast<float>(h), static_cast<float>(g)};
}

bool CurveUtility::GetNeedRevertAxisX(const std::vector<Vector3>& p, const Vector3& b, const Vector3& e) {
  if (p.empty()) return false;
  // Equal x counts as not less, so a vertical new line reverts a path recorded left to right.
  return (b.x < e.x) != (p.front().x < p.back().x);
}

float CurveUtility::GetAxisDirection(const std::vector<Vector3>& p, const Vector3& b, const Vector3& e) {
  return GetNeedRevertAxisX(p, b, e) ? -1.0f : 1.0f;
}

std::vector<Vector3> CurveUtility::CalculatePath(const std::vector<Vector3>& p, const Vector3& b,
                                                 const Vector3& e) {
  std::vector<Vector3> r = p;
  if (r.empty()) return r;
  r.front() = b;
  r.back() = e;
  if (r.size() < 3) return r;
  const Vector3 d = e - b;
  const float len = d.magnitude();
  const float planar = std::sqrt(d.x * d.x + d.y * d.y);
  const Vector3 u = len > 0.00001f ? d / len : Vector3::zero;
  const Vector3 v = planar > 0.00001f ? Vector3(d.y, -d.x, 0) / planar : Vector3::zero;
  const float s = GetAxisDirection(p, b, e);
  for (size_t i = 1; i + 1 < r.size(); ++i) {
    const Vector2 f = GetPointAxisFactor(p, static_cast<int>(i));
    r[i] = b + (u * f.x + v * (s * f.y)) * len;
  }
  return r;
}

}  // namespace tabla
