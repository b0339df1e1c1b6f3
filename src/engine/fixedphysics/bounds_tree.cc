#include "engine/fixedphysics/bounds_tree.h"

#include <algorithm>

namespace engine::fixedphysics {
namespace {

// Half the surface of a box, as a wide value (the cost of a node).
Wide HalfArea(const Bounds& b) {
  FixVec3 d = b.max - b.min;
  return MulWide(d.x, d.y) + MulWide(d.y, d.z) + MulWide(d.z, d.x);
}

}  // namespace

int BoundsTree::NewNode() {
  if (!free_.empty()) {
    int index = free_.back();
    free_.pop_back();
    nodes_[index] = Node{};
    return index;
  }
  nodes_.push_back(Node{});
  return static_cast<int>(nodes_.size()) - 1;
}

void BoundsTree::FreeNode(int index) { free_.push_back(index); }

void BoundsTree::Refit(int index) {
  for (int i = index; i >= 0; i = nodes_[i].parent) {
    Node& n = nodes_[i];
    if (n.left >= 0) n.bounds = Bounds::Union(nodes_[n.left].bounds, nodes_[n.right].bounds);
  }
}

void BoundsTree::Insert(int id, const Bounds& bounds) {
  if (Contains(id)) {
    Update(id, bounds);
    return;
  }
  if (id >= static_cast<int>(leaf_of_.size())) leaf_of_.resize(id + 1, -1);
  int leaf = NewNode();
  nodes_[leaf].bounds = bounds;
  nodes_[leaf].id = id;
  leaf_of_[id] = leaf;
  ++leaf_count_;
  if (root_ < 0) {
    root_ = leaf;
    return;
  }
  // Descend towards the child whose box grows least.
  int sibling = root_;
  while (nodes_[sibling].left >= 0) {
    const Node& n = nodes_[sibling];
    Wide grow_left = HalfArea(Bounds::Union(nodes_[n.left].bounds, bounds)) - HalfArea(nodes_[n.left].bounds);
    Wide grow_right =
        HalfArea(Bounds::Union(nodes_[n.right].bounds, bounds)) - HalfArea(nodes_[n.right].bounds);
    sibling = grow_right < grow_left ? n.right : n.left;
  }
  int old_parent = nodes_[sibling].parent;
  int parent = NewNode();
  nodes_[parent].parent = old_parent;
  nodes_[parent].left = sibling;
  nodes_[parent].right = leaf;
  nodes_[sibling].parent = parent;
  nodes_[leaf].parent = parent;
  if (old_parent < 0) {
    root_ = parent;
  } else if (nodes_[old_parent].left == sibling) {
    nodes_[old_parent].left = parent;
  } else {
    nodes_[old_parent].right = parent;
  }
  Refit(parent);
}

void BoundsTree::Remove(int id) {
  if (!Contains(id)) return;
  int leaf = leaf_of_[id];
  leaf_of_[id] = -1;
  --leaf_count_;
  int parent = nodes_[leaf].parent;
  FreeNode(leaf);
  if (parent < 0) {
    root_ = -1;
    return;
  }
  int sibling = nodes_[parent].left == leaf ? nodes_[parent].right : nodes_[parent].left;
  int grand = nodes_[parent].parent;
  nodes_[sibling].parent = grand;
  if (grand < 0) {
    root_ = sibling;
  } else {
    if (nodes_[grand].left == parent) {
      nodes_[grand].left = sibling;
    } else {
      nodes_[grand].right = sibling;
    }
    Refit(grand);
  }
  FreeNode(parent);
}

void BoundsTree::Update(int id, const Bounds& bounds) {
  if (!Contains(id)) return;
  int leaf = leaf_of_[id];
  if (nodes_[leaf].bounds == bounds) return;
  nodes_[leaf].bounds = bounds;
  Refit(nodes_[leaf].parent);
}

int BoundsTree::BuildRange(std::vector<int>& leaves, size_t begin, size_t end, int parent) {
  if (end - begin == 1) {
    nodes_[leaves[begin]].parent = parent;
    return leaves[begin];
  }
  Bounds all = nodes_[leaves[begin]].bounds;
  for (size_t i = begin + 1; i < end; ++i) all = Bounds::Union(all, nodes_[leaves[i]].bounds);
  FixVec3 extent = all.max - all.min;
  int axis = extent.y > extent.x ? 1 : 0;
  if (extent.z > extent[axis]) axis = 2;
  // Median split on the centre along the longest axis; ties by body id.
  auto key = [&](int node) { return nodes_[node].bounds.min[axis] + nodes_[node].bounds.max[axis]; };
  size_t mid = begin + (end - begin) / 2;
  std::nth_element(leaves.begin() + begin, leaves.begin() + mid, leaves.begin() + end, [&](int a, int b) {
    Fix64 ka = key(a), kb = key(b);
    return ka != kb ? ka < kb : nodes_[a].id < nodes_[b].id;
  });
  int node = NewNode();
  nodes_[node].parent = parent;
  int left = BuildRange(leaves, begin, mid, node);
  int right = BuildRange(leaves, mid, end, node);
  nodes_[node].left = left;
  nodes_[node].right = right;
  nodes_[node].bounds = Bounds::Union(nodes_[left].bounds, nodes_[right].bounds);
  return node;
}

void BoundsTree::Rebuild() {
  ++rebuilds_;
  std::vector<Node> old = std::move(nodes_);
  nodes_.clear();
  free_.clear();
  root_ = -1;
  std::vector<int> leaves;
  for (int id = 0; id < static_cast<int>(leaf_of_.size()); ++id) {
    if (leaf_of_[id] < 0) continue;
    int leaf = NewNode();
    nodes_[leaf].bounds = old[leaf_of_[id]].bounds;
    nodes_[leaf].id = id;
    leaf_of_[id] = leaf;
    leaves.push_back(leaf);
  }
  if (!leaves.empty()) root_ = BuildRange(leaves, 0, leaves.size(), -1);
}

void BoundsTree::Query(const Bounds& bounds, std::vector<int>* out) const {
  out->clear();
  if (root_ < 0) return;
  int stack[128];
  int top = 0;
  stack[top++] = root_;
  std::vector<int> overflow;
  while (top > 0 || !overflow.empty()) {
    int index;
    if (!overflow.empty()) {
      index = overflow.back();
      overflow.pop_back();
    } else {
      index = stack[--top];
    }
    const Node& n = nodes_[index];
    if (!n.bounds.Overlaps(bounds)) continue;
    if (n.left < 0) {
      out->push_back(n.id);
      continue;
    }
    for (int child : {n.left, n.right}) {
      if (top < 128) {
        stack[top++] = child;
      } else {
        overflow.push_back(child);
      }
    }
  }
  std::sort(out->begin(), out->end());
}

}  // namespace engine::fixedphysics
