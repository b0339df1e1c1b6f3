/*
 * Works out a rectangle's world corners, inherited alpha and anchored placement. The enable, start
 * and update hooks each check updateAnchors and call UpdateAnchors when it is their turn. That
 * method measures this rectangle and its anchor targets in parent space, then hands the four sides
 * to ApplyAnchoredRect, which the derived class implements. Parent lookups and alpha are computed
 * afresh on each call by walking up the hierarchy.
 */
#include "engine/ui/core/ui_rect.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine::ui {
namespace {

// The target's corners in world space: its rectangle, or the view of a camera on it.
bool TargetCorners(Transform* target, std::array<Vector3, 4>& out) {
  GameObject* go = target->gameObject();
  // A UIRect takes precedence over a camera on the same object.
  if (auto* rect = go->GetComponent<UIRect>()) {
    out = rect->worldCorners();
    return true;
  }
  if (auto* camera = go->GetComponent<Camera>()) {
    float z = 0;
    out = {camera->ViewportToWorldPoint({0, 0, z}), camera->ViewportToWorldPoint({0, 1, z}),
           camera->ViewportToWorldPoint({1, 1, z}), camera->ViewportToWorldPoint({1, 0, z})};
    return true;
  }
  // A plain object counts as a rectangle of no size, so `relative` has no effect and only
  // `absolute` shifts the side from its position.
  Vector3 p = target->position();
  out = {p, p, p, p};
  return true;
}

}  // namespace

bool UIRect::isAnchored() const {
  return leftAnchor.target || rightAnchor.target || bottomAnchor.target || topAnchor.target;
}

float UIRect::finalAlpha() const {
  UIRect* parent = parentRect();
  return (parent ? parent->finalAlpha() : 1.0f) * alpha();
}

std::array<Vector3, 4> UIRect::worldCorners() const {
  auto corners = localCorners();
  Transform* t = transform();
  for (auto& c : corners) c = t->TransformPoint(c);
  return corners;
}

UIRect* UIRect::parentRect() const {
  for (GameObject* go = gameObject()->parent_object(); go; go = go->parent_object())
    if (auto* rect = go->GetComponent<UIRect>()) return rect;
  return nullptr;
}

void UIRect::UpdateAnchors() {
  if (!isAnchored()) return;
  auto corners = localCorners();
  Transform* t = transform();
  Transform* parent = t->parent();
  auto to_parent = [parent](const Vector3& world) { return parent ? parent->InverseTransformPoint(world) : world; };
  // This rectangle's current sides in parent space.
  Vector3 bl = to_parent(t->TransformPoint(corners[0]));
  Vector3 tr = to_parent(t->TransformPoint(corners[2]));
  // The current sides are the defaults, so a side without a target stays where it is while the
  // others move.
  float left = bl.x, bottom = bl.y, right = tr.x, top = tr.y;
  auto side = [&](const AnchorPoint& a, bool horizontal, float current) {
    if (!a.target) return current;
    std::array<Vector3, 4> tc;
    TargetCorners(a.target.get(), tc);
    Vector3 lo = to_parent(tc[0]), hi = to_parent(tc[2]);
    float from = horizontal ? lo.x : lo.y, to = horizontal ? hi.x : hi.y;
    // A target reaching from 100 to 300, with relative 0.5 and absolute -10, puts the side at 190.
    return from + (to - from) * a.relative + static_cast<float>(a.absolute);
  };
  left = side(leftAnchor, true, left);
  right = side(rightAnchor, true, right);
  bottom = side(bottomAnchor, false, bottom);
  top = side(topAnchor, false, top);
  ++anchorUpdateCount;
  ApplyAnchoredRect(left, bottom, right, top);
}

void UIRect::OnEnable() {
  if (updateAnchors == AnchorUpdate::OnEnable) {
    UpdateAnchors();
  } else if (updateAnchors == AnchorUpdate::OnFirstEnable && isFisrtAnchorEnable) {
    // Cleared even if no anchor has a target, so anchors set after the first enable are not picked
    // up by a later one.
    isFisrtAnchorEnable = false;
    UpdateAnchors();
  }
}

void UIRect::Start() {
  if (updateAnchors == AnchorUpdate::OnStart && !started_anchors_) {
    started_anchors_ = true;
    UpdateAnchors();
  }
}

void UIRect::Update() {
  if (updateAnchors == AnchorUpdate::OnUpdate) UpdateAnchors();
}

}  // namespace engine::ui
