// UIGrid and UITable: lay their children out.
//
// UIGrid: fixed cells of cellWidth x cellHeight, maxPerLine per row (Horizontal) or column
// (Vertical) (0: one line), from the grid's origin to the right and down, children sorted by the
// sorting (None keeps child order; Alphabetic by name). hideInactive leaves inactive children out.
//
// UITable: cells as large as their children. With c = `columns` (0: one row), each child's size is
// the size of its widgets' bounds; a column is as wide as its widest child and a row as high as its
// highest. The cell of column i and row j starts at x = sum of the widths before it + padding.x x
// (2i + 1) and y = -(sum of the heights above it + padding.y x (2j + 1)); the child is placed inside
// its cell by cellAlignment (its bounds' pivot point on the cell's same pivot point).
//
// The host's additions:
//  - ifAverageByArea: before laying out, padding (kept in the field) becomes
//    (round(fx / dx x 0.5), round(fy / dy x 0.5)) with fx = averageArea.x - the sum of the column
//    widths, fy = averageArea.y - the sum of the row heights, dx = columns + 1 (child count + 1 when
//    columns is 0), dy = (child count / columns, integer) + 1 (2 when columns is 0); an axis whose
//    averageArea is 0 or less gets 0; round is half to even.
//  - SubShow sorting: the children split into a first group (the first numberOfFirstClassItems with
//    useNum2SubShowSort, else those tagged firstClassTagName) and the rest; each group is laid in rows
//    of `columns`: the child at column c, row r of its group goes to (ax + c (w + padding.x),
//    ay - r (h + padding.y), 0), (w, h) its own size and (ax, ay) = (w (0.5 - px), h (0.5 - py)) for the
//    cellAlignment pivot (px, py). The second group is shifted down by 2 ay - rows (h + padding.y)
//    - padding.y, rows = the first group's full rows, (h, ay) of its last child (0 for an empty first
//    group).
#pragma once

#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"
#include "engine/ui/core/ui_widget.h"

namespace engine::ui {

class UIGrid : public Component {
 public:
  ENGINE_OBJECT_TYPE("UIGrid")
  enum class Arrangement { Horizontal = 0, Vertical = 1, CellSnap = 2 };
  enum class Sorting { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3, Custom = 4 };

  Arrangement arrangement = Arrangement::Horizontal;
  Sorting sorting = Sorting::None;
  UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft;
  int maxPerLine = 0;
  float cellWidth = 200, cellHeight = 200;
  bool animateSmoothly = false;
  bool hideInactive = false;
  bool keepWithinPanel = false;
  Delegate<void()> onReposition;
  bool repositionNow = false;

  std::vector<Transform*> GetChildList() const;
  virtual void Reposition();

 protected:
  void Start() override { Reposition(); }
  void Update() override;
};

class UITable final : public Component, public UIAverageAreaLayout {
 public:
  ENGINE_OBJECT_TYPE("UITable")
  enum class Direction { Down = 0, Up = 1 };
  enum class Sorting { None = 0, Alphabetic = 1, Horizontal = 2, Vertical = 3, Custom = 4, SubShow = 5 };

  int columns = 0;
  Direction direction = Direction::Down;
  Sorting sorting = Sorting::None;
  UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft;
  UIWidget::Pivot cellAlignment = UIWidget::Pivot::TopLeft;
  bool hideInactive = true;
  bool keepWithinPanel = false;
  Vector2 padding = Vector2::zero;
  Delegate<void()> onReposition;
  bool repositionNow = false;

  bool ifAverageByArea = false;
  Vector2 averageArea = Vector2::zero;
  bool useNum2SubShowSort = false;
  int numberOfFirstClassItems = 0;
  std::string firstClassTagName;
  void SetNumberOfFirstClassItems(int n) { numberOfFirstClassItems = n; }

  std::vector<Transform*> GetChildList() const;
  void Reposition();

  bool averagesByArea() const override { return ifAverageByArea; }
  void ApplyAverageArea(Vector2 area) override;

 protected:
  void Start() override { Reposition(); }
  void Update() override;

 private:
  void RepositionVariableSize(const std::vector<Transform*>& children);
  void RepositionSubShow(const std::vector<Transform*>& children);
};

// The size and centre of the widgets under a child, in the child's parent space.
struct ChildBounds {
  Vector2 min, max;
  Vector2 size() const { return max - min; }
};
ChildBounds BoundsOfChild(Transform* child);

}  // namespace engine::ui
