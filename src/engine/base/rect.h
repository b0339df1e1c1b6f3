// Rect: an axis-aligned rectangle given by its position (x, y: the minimum corner) and size.
//
// Width and height may be negative (an inverted rectangle); xMin..yMax are then the edges as stored,
// not sorted. Setting an edge keeps the opposite edge in place. Contains includes the minimum edges
// and excludes the maximum ones. == is exact.
#pragma once

#include "engine/base/vector.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
  constexpr Rect(Vector2 position, Vector2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static const Rect zero;
  static Rect MinMaxRect(float x_min, float y_min, float x_max, float y_max) {
    return {x_min, y_min, x_max - x_min, y_max - y_min};
  }

  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }

  void set_position(Vector2 p) { x = p.x, y = p.y; }
  void set_size(Vector2 s) { width = s.x, height = s.y; }
  void set_center(Vector2 c) { x = c.x - width / 2.0f, y = c.y - height / 2.0f; }
  void set_xMin(float value) {
    const float old_max = xMax();
    x = value;
    width = old_max - x;
  }
  void set_yMin(float value) {
    const float old_max = yMax();
    y = value;
    height = old_max - y;
  }
  void set_xMax(float value) { width = value - x; }
  void set_yMax(float value) { height = value - y; }
  void set_min(Vector2 v) { set_xMin(v.x), set_yMin(v.y); }
  void set_max(Vector2 v) { set_xMax(v.x), set_yMax(v.y); }

  bool Contains(Vector2 point) const {
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
  }
  // With allow_inverse, a rectangle of negative size is treated as its sorted version.
  bool Contains(Vector2 point, bool allow_inverse) const {
    return allow_inverse ? Sorted().Contains(point) : Contains(point);
  }
  bool Overlaps(const Rect& other) const {
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
  }
  bool Overlaps(const Rect& other, bool allow_inverse) const {
    return allow_inverse ? Sorted().Overlaps(other.Sorted()) : Overlaps(other);
  }

  // The point at normalized coordinates (0..1 across each side, clamped) and back.
  static Vector2 NormalizedToPoint(const Rect& r, Vector2 normalized) {
    return {Mathf::Lerp(r.x, r.xMax(), normalized.x), Mathf::Lerp(r.y, r.yMax(), normalized.y)};
  }
  static Vector2 PointToNormalized(const Rect& r, Vector2 point) {
    return {Mathf::InverseLerp(r.x, r.xMax(), point.x), Mathf::InverseLerp(r.y, r.yMax(), point.y)};
  }

  friend bool operator==(const Rect&, const Rect&) = default;

 private:
  Rect Sorted() const {
    Rect r = *this;
    if (r.width < 0.0f) r.x += r.width, r.width = -r.width;
    if (r.height < 0.0f) r.y += r.height, r.height = -r.height;
    return r;
  }
};

inline constexpr Rect Rect::zero{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace engine
