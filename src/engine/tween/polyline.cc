/*
 * Finds points along a path by looking up the distance in running totals. For steps of length 3
 * and 4 the totals are 0, 3, 7; At(0.5) seeks 3.5 and lands an eighth into the second segment.
 */
#include "engine/tween/polyline.h"

#include <algorithm>

namespace engine::tween {

Polyline::Polyline(std::vector<Vector3> points) : points_(std::move(points)) {
  lengths_.reserve(points_.size());
  double total = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    if (i > 0) total += Vector3::Distance(points_[i - 1], points_[i]);
    lengths_.push_back(total);
  }
}

Vector3 Polyline::At(double fraction) const {
  if (points_.empty()) return Vector3::zero;
  if (points_.size() < 2 || length() <= 0) return points_.back();
  const double d = fraction * length();
  size_t i = std::upper_bound(lengths_.begin(), lengths_.end(), d) - lengths_.begin();
  // Keeps i at the end of a real segment; a fraction below 0 or above 1 then extrapolates from the
  // outer one.
  i = std::clamp<size_t>(i, 1, points_.size() - 1);
  // Zero-length segments before d are passed over.
  while (i > 1 && lengths_[i] - lengths_[i - 1] <= 0 && d <= lengths_[i - 1]) --i;
  const double seg = lengths_[i] - lengths_[i - 1];
  const double f = seg > 0 ? (d - lengths_[i - 1]) / seg : 1.0;
  return Vector3::LerpUnclamped(points_[i - 1], points_[i], static_cast<float>(f));
}

}  // namespace engine::tween
