// Polyline: points joined by straight segments, walked by arc length, for the path tweens.
// At(f) is the point a fraction f of the total length along; fractions beyond [0, 1] run on along
// the first or the last segment. Fewer than two points, or no length, give the last point.
#pragma once

#include <vector>

#include "engine/base/vector.h"

namespace engine::tween {

class Polyline {
 public:
  Polyline() = default;
  explicit Polyline(std::vector<Vector3> points);

  Vector3 At(double fraction) const;
  const std::vector<Vector3>& points() const { return points_; }
  double length() const { return lengths_.empty() ? 0.0 : lengths_.back(); }

 private:
  std::vector<Vector3> points_;
  std::vector<double> lengths_;  // from the first point to each point
};

}  // namespace engine::tween
