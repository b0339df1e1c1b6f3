/*
 * Places child transforms in fixed cells (UIGrid) or in cells measured from the children's widgets
 * (UITable). Both start from one filtered, optionally name-sorted child list and write local
 * positions, with rows going down as negative y unless a table's direction is Up. Setting
 * repositionNow defers the work to the next Update, while Start and ApplyAverageArea lay out at
 * once. onReposition runs after the positions are written, even for an empty list.
 */
#include "engine/ui/scroll/ui_table.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/core/ui_math.h"

namespace engine::ui {
namespace {

// Reads the enum value as an index into a 3 x 3 grid, row by row from the top: value 5 is column
// 2, row 1, giving (1, 0.5).
Vector2 PivotOf(UIWidget::Pivot p) {
  int i = static_cast<int>(p);
  return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

// The children laid out: all, or the active ones with hideInactive; sorted by name when asked.
std::vector<Transform*> LaidOutChildren(Transform* parent, bool hide_inactive, bool alphabetic) {
  std::vector<Transform*> list;
  for (Transform* t : parent->children())
    if (!hide_inactive || t->gameObject()->activeSelf()) list.push_back(t);
  // The stable sort keeps children with equal names in child order.
  if (alphabetic)
    std::stable_sort(list.begin(), list.end(), [](Transform* a, Transform* b) { return a->object_name() < b->object_name(); });
  return list;
}

}  // namespace

// Takes in the corners of nested widgets too, converted to the parent's space so that sizes
// compare directly with local positions. A child without widgets becomes a zero-size box at its
// position; otherwise the inverted starting limits would leak out as a huge negative size.
ChildBounds BoundsOfChild(Transform* child) {
  Transform* parent = child->parent();
  ChildBounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  bool any = false;
  for (UIWidget* w : child->gameObject()->GetComponentsInChildren<UIWidget>()) {
    for (auto& c : w->worldCorners()) {
      Vector3 l = parent ? parent->InverseTransformPoint(c) : c;
      b.min = Vector2::Min(b.min, {l.x, l.y});
      b.max = Vector2::Max(b.max, {l.x, l.y});
      any = true;
    }
  }
  if (!any) {
    Vector3 p = child->localPosition();
    b.min = b.max = {p.x, p.y};
  }
  return b;
}

// ---- UIGrid ----

std::vector<Transform*> UIGrid::GetChildList() const {
  return LaidOutChildren(transform(), hideInactive, sorting == Sorting::Alphabetic);
}

void UIGrid::Reposition() {
  // Cleared before the callback, so a handler that sets the flag again gets another layout on the
  // next Update.
  repositionNow = false;
  auto list = GetChildList();
  int x = 0, y = 0;
  for (Transform* t : list) {
    Vector3 pos = t->localPosition();
    pos = arrangement == Arrangement::Vertical ? Vector3{cellWidth * y, -cellHeight * x, pos.z}
                                               : Vector3{cellWidth * x, -cellHeight * y, pos.z};
    t->set_localPosition(pos);
    // x counts within a line and y counts lines; Vertical swaps their axes. With maxPerLine 3 the
    // fourth child has x = 0, y = 1: one row down when Horizontal, one column right when Vertical.
    if (++x >= maxPerLine && maxPerLine > 0) x = 0, ++y;
  }
  onReposition.InvokeLogged("in UIGrid.onReposition");
}

void UIGrid::Update() {
  if (repositionNow) Reposition();
}

// ---- UITable ----

std::vector<Transform*> UITable::GetChildList() const {
  return LaidOutChildren(transform(), hideInactive, sorting == Sorting::Alphabetic);
}

void UITable::ApplyAverageArea(Vector2 area) {
  averageArea = area;
  Reposition();
}

void UITable::Reposition() {
  repositionNow = false;
  auto children = GetChildList();
  if (sorting == Sorting::SubShow) {
    RepositionSubShow(children);
  } else {
    RepositionVariableSize(children);
  }
  onReposition.InvokeLogged("in UITable.onReposition");
}

void UITable::Update() {
  if (repositionNow) Reposition();
}

void UITable::RepositionVariableSize(const std::vector<Transform*>& children) {
  int count = static_cast<int>(children.size());
  // With columns 0 an empty list would make cols 0 and the next division invalid.
  if (count == 0) return;
  int cols = columns > 0 ? columns : count;
  int rows = (count + cols - 1) / cols;
  std::vector<ChildBounds> bounds;
  std::vector<float> widths(static_cast<size_t>(cols), 0), heights(static_cast<size_t>(rows), 0);
  for (int i = 0; i < count; ++i) {
    bounds.push_back(BoundsOfChild(children[static_cast<size_t>(i)]));
    Vector2 s = bounds.back().size();
    widths[static_cast<size_t>(i % cols)] = std::max(widths[static_cast<size_t>(i % cols)], s.x);
    heights[static_cast<size_t>(i / cols)] = std::max(heights[static_cast<size_t>(i / cols)], s.y);
  }
  if (ifAverageByArea) {
    float sum_w = 0, sum_h = 0;
    for (float w : widths) sum_w += w;
    for (float h : heights) sum_h += h;
    float dx = static_cast<float>(columns > 0 ? columns + 1 : count + 1);
    float dy = static_cast<float>(columns > 0 ? count / columns + 1 : 2);
    // Half of each share, because a column is padded on both sides. Area 400, widths totalling 300
    // and 3 columns give 100 / 4 x 0.5 = 12.5, rounded to 12.
    padding.x = averageArea.x > 0 ? static_cast<float>(RoundToInt((averageArea.x - sum_w) / dx * 0.5f)) : 0;
    padding.y = averageArea.y > 0 ? static_cast<float>(RoundToInt((averageArea.y - sum_h) / dy * 0.5f)) : 0;
  }
  Vector2 align = PivotOf(cellAlignment);
  for (int i = 0; i < count; ++i) {
    int c = i % cols, r = i / cols;
    float x = padding.x * static_cast<float>(2 * c + 1), y = padding.y * static_cast<float>(2 * r + 1);
    for (int k = 0; k < c; ++k) x += widths[static_cast<size_t>(k)];
    for (int k = 0; k < r; ++k) y += heights[static_cast<size_t>(k)];
    float cw = widths[static_cast<size_t>(c)], ch = heights[static_cast<size_t>(r)];
    const ChildBounds& b = bounds[static_cast<size_t>(i)];
    Vector2 size = b.size();
    // The cell's pivot point, and the child's bounds' pivot point relative to its position.
    float cell_x = x + cw * align.x;
    float cell_y = direction == Direction::Down ? -(y + ch * (1 - align.y)) : y + ch * align.y;
    Transform* t = children[static_cast<size_t>(i)];
    Vector3 pos = t->localPosition();
    // Measured before the child moves, since bounds and position must belong together. A
    // left-aligned child at x 10 with bounds 0 to 40 has offset -10; for cell_x 5 it moves to 15
    // and its bounds to 5 to 45.
    float child_x = b.min.x + size.x * align.x - pos.x, child_y = b.min.y + size.y * align.y - pos.y;
    pos.x = cell_x - child_x;
    pos.y = cell_y - child_y;
    t->set_localPosition(pos);
  }
}

void UITable::RepositionSubShow(const std::vector<Transform*>& children) {
  std::vector<Transform*> first, second;
  for (size_t i = 0; i < children.size(); ++i) {
    bool in_first = useNum2SubShowSort ? static_cast<int>(i) < numberOfFirstClassItems
                                       : children[i]->gameObject()->CompareTag(firstClassTagName);
    (in_first ? first : second).push_back(children[i]);
  }
  Vector2 align = PivotOf(cellAlignment);
  // Here columns 0 means a single column, not the single row of the variable-size layout.
  int cols = columns > 0 ? columns : 1;
  auto lay = [&](const std::vector<Transform*>& group, float shift, float* last_h, float* last_ay, int* breaks) {
    int c = 0, r = 0;
    for (Transform* t : group) {
      Vector2 size = BoundsOfChild(t).size();
      float w = size.x, h = size.y;
      float ax = w * (0.5f - align.x), ay = h * (0.5f - align.y);
      t->set_localPosition({ax + static_cast<float>(c) * (w + padding.x), ay - static_cast<float>(r) * (h + padding.y) + shift, 0});
      if (last_h) *last_h = h, *last_ay = ay;
      if (++c >= cols) {
        c = 0;
        ++r;
        if (breaks) ++*breaks;
      }
    }
  };
  float h = 0, ay = 0;
  int breaks = 0;
  lay(first, 0, &h, &ay, &breaks);
  // Two columns, three first-group children 100 high, padding.y 10 and top alignment: one full
  // row, ay = -50, so the shift is -100 - 110 - 10 = -220, which is 10 below the second row's
  // bottom edge.
  float shift = first.empty() ? 0 : 2 * ay - static_cast<float>(breaks) * (h + padding.y) - padding.y;
  lay(second, shift, nullptr, nullptr, nullptr);
}

}  // namespace engine::ui
