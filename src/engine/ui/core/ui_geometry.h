// UIGeometry: the vertices a widget fills, four per quad (bottom-left, top-left, top-right,
// bottom-right), in the widget's local space, with texture coordinates and colours.
#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/vector.h"

namespace engine::ui {

struct UIGeometry {
  std::vector<Vector3> verts;
  std::vector<Vector2> uvs;
  std::vector<Color> cols;

  void Clear() {
    verts.clear();
    uvs.clear();
    cols.clear();
  }
  bool hasVertices() const { return !verts.empty(); }
  size_t quads() const { return verts.size() / 4; }
  // Appends one quad from (x0, y0) to (x1, y1) with texture corners (u0, v0) to (u1, v1).
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c) {
    verts.push_back({x0, y0, 0});
    verts.push_back({x0, y1, 0});
    verts.push_back({x1, y1, 0});
    verts.push_back({x1, y0, 0});
    uvs.push_back({u0, v0});
    uvs.push_back({u0, v1});
    uvs.push_back({u1, v1});
    uvs.push_back({u1, v0});
    for (int i = 0; i < 4; ++i) cols.push_back(c);
  }
};

}  // namespace engine::ui
