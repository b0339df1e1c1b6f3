// UIRect: the base of widgets and panels: a rectangle in its object's local space with optional
// anchors, and an alpha that multiplies down the hierarchy.
//
// Anchors: each side may follow a target object's rectangle (its UIRect's world corners, or the
// view of a camera on it): side = the target's side at `relative` (0 = its left/bottom edge, 1 = its
// right/top edge) + `absolute` pixels, in this rectangle's parent space. updateAnchors decides when
// they are applied: OnEnable (0) on every enable, OnUpdate (1) every frame, OnStart (2) once at start,
// OnFirstEnable (3) on the first enable only (which clears isFisrtAnchorEnable).
//
// finalAlpha = the nearest ancestor rectangle's finalAlpha (1 without one) x this one's alpha.
// Corners are given bottom-left, top-left, top-right, bottom-right.
#pragma once

#include <array>

#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine::ui {

class UIPanel;

class UIRect : public Component {
 public:
  ENGINE_OBJECT_TYPE("UIRect")

  enum class AnchorUpdate { OnEnable = 0, OnUpdate = 1, OnStart = 2, OnFirstEnable = 3 };

  struct AnchorPoint {
    Handle<Transform> target;
    float relative = 0;
    int absolute = 0;
  };
  AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
  AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;
  bool isFisrtAnchorEnable = true;
  int anchorUpdateCount = 0;  // how many times anchors were applied (for tests and the dump)

  bool isAnchored() const;
  void UpdateAnchors();

  virtual float alpha() const = 0;
  virtual void set_alpha(float alpha) = 0;
  virtual float finalAlpha() const;
  virtual std::array<Vector3, 4> localCorners() const = 0;
  std::array<Vector3, 4> worldCorners() const;

  // The nearest UIRect on an ancestor (not this object), or null.
  UIRect* parentRect() const;

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;
  // Places this rectangle from its side values in parent space (left, bottom, right, top).
  virtual void ApplyAnchoredRect(float left, float bottom, float right, float top) = 0;

 private:
  bool started_anchors_ = false;
};

}  // namespace engine::ui
