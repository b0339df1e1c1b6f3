// BoundsTree: a bounding-volume hierarchy of axis-aligned boxes keyed by body id, for the kinematic
// bodies of a world. Leaves are inserted where they enlarge the tree least, removed, and refitted
// when their box changes; Rebuild() reconstructs the whole tree by median splits. A query returns the
// ids whose boxes overlap the given box (touching counts), sorted, so the tree's shape never changes
// a result.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/fixedphysics/fix_math.h"

namespace engine::fixedphysics {

struct Bounds {
  FixVec3 min, max;

  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  bool Contains(const Bounds& o) const {
    return min.x <= o.min.x && min.y <= o.min.y && min.z <= o.min.z && o.max.x <= max.x &&
           o.max.y <= max.y && o.max.z <= max.z;
  }
  static Bounds Union(const Bounds& a, const Bounds& b) {
    return {ComponentMin(a.min, b.min), ComponentMax(a.max, b.max)};
  }
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

class BoundsTree {
 public:
  void Insert(int id, const Bounds& bounds);
  void Remove(int id);
  // The leaf's box changes; its ancestors are refitted, the tree's shape stays.
  void Update(int id, const Bounds& bounds);
  void Rebuild();
  // Appends the overlapping ids, sorted ascending, to *out (cleared first).
  void Query(const Bounds& bounds, std::vector<int>* out) const;

  bool Contains(int id) const { return id >= 0 && id < static_cast<int>(leaf_of_.size()) && leaf_of_[id] >= 0; }
  int size() const { return leaf_count_; }
  int rebuild_count() const { return rebuilds_; }

 private:
  struct Node {
    Bounds bounds;
    int parent = -1;
    int left = -1;  // -1 for a leaf
    int right = -1;
    int id = -1;  // the body id of a leaf
  };

  int NewNode();
  void FreeNode(int index);
  void Refit(int index);
  int BuildRange(std::vector<int>& leaves, size_t begin, size_t end, int parent);

  std::vector<Node> nodes_;
  std::vector<int> free_;
  std::vector<int> leaf_of_;  // body id -> node index, -1 when absent
  int root_ = -1;
  int leaf_count_ = 0;
  int rebuilds_ = 0;
};

}  // namespace engine::fixedphysics
