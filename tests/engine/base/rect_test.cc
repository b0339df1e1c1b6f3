/*
 * Checks rectangles stored as a corner and a size, with edges derived from them. Moving an edge
 * changes the size, while moving the center keeps it. Negative sizes count as empty unless the
 * caller passes true to allow them.
 */
#include "engine/base/rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, EdgesAndSetters) {
  Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.xMax(), 40);
  EXPECT_EQ(r.yMax(), 60);
  EXPECT_TRUE(r.center() == Vector2(25, 40));
  r.set_xMin(0);  // keeps the right edge
  EXPECT_EQ(r, Rect(0, 20, 40, 40));
  r.set_yMax(100);
  EXPECT_EQ(r, Rect(0, 20, 40, 80));
  r.set_center({0, 0});
  EXPECT_EQ(r, Rect(-20, -40, 40, 80));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 4, 6), Rect(1, 2, 3, 4));
}

TEST(RectTest, ContainsIncludesMinExcludesMax) {
  const Rect r(0, 0, 10, 10);
  struct Case {
    Vector2 point;
    bool inside;
  };
  const Case cases[] = {
      {{0, 0}, true}, {{5, 5}, true}, {{10, 5}, false}, {{5, 10}, false}, {{-0.01f, 5}, false}};
  for (const auto& c : cases) EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << "," << c.point.y;
  // Starts at 10 with size -10, so it spans 0 to 10 backwards. Without the flag no point can be at
  // least 10 and below 0.
  const Rect inverted(10, 10, -10, -10);
  EXPECT_FALSE(inverted.Contains({5, 5}));
  EXPECT_TRUE(inverted.Contains({5, 5}, true));
}

TEST(RectTest, Overlaps) {
  const Rect r(0, 0, 10, 10);
  EXPECT_TRUE(r.Overlaps({5, 5, 10, 10}));
  EXPECT_FALSE(r.Overlaps({10, 0, 5, 5}));  // touching edges do not overlap
  EXPECT_FALSE(r.Overlaps({20, 20, 1, 1}));
  EXPECT_FALSE(r.Overlaps({15, 15, -10, -10}));
  EXPECT_TRUE(r.Overlaps({15, 15, -10, -10}, true));
}

TEST(RectTest, NormalizedCoordinates) {
  const Rect r(10, 20, 100, 200);
  EXPECT_TRUE(Rect::NormalizedToPoint(r, {0.5f, 0.25f}) == Vector2(60, 70));
  // Inputs are clamped to 0..1 first, so (2, -1) acts as (1, 0) and gives the corner (10 + 100,
  // 20).
  EXPECT_TRUE(Rect::NormalizedToPoint(r, {2, -1}) == Vector2(110, 20));
  EXPECT_TRUE(Rect::PointToNormalized(r, {60, 70}) == Vector2(0.5f, 0.25f));
}

}  // namespace
}  // namespace engine
