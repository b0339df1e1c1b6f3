// UIPanel: owns the widgets below it (up to the next panel) and turns them into draw calls.
//
// Every frame, in the render phase, before the cameras draw:
//  - each panel's widgets are the active, enabled widgets whose nearest panel it is, in hierarchy
//    order; a widget is visible when its final alpha is above 0.001, it has vertices, and it is not
//    wholly outside the clip region of its panel or of any clipping panel above;
//  - the visible widgets are sorted by depth (ties keep hierarchy order); consecutive widgets with
//    one material, texture and shader share a draw call (see ui_draw_call.h). The draw calls are
//    made again only when that batching changes;
//  - panels are taken by depth (ties in hierarchy order) and their draw calls given render queues:
//    Automatic panels continue a running queue that starts at 3000 (+1 per draw call); StartAt
//    panels number theirs from startingRenderQueue; Explicit panels give all of theirs
//    startingRenderQueue. After a StartAt or Explicit panel the running queue continues past it.
//
// Clipping: None, TextureMask, SoftClip or ConstrainButDontClip (numbered 0, 1, 3, 4). The final clip
// region is baseClipRegion (centre x, y, width, height in the panel's space) moved by clipOffset;
// a non-clipping panel's region and corners are its camera's view. Soft clipping shrinks the area
// used by CalculateConstrainOffset by the softness.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/ui/core/ui_rect.h"
#include "engine/ui/panel/ui_draw_call.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::ui {

class UIWidget;

class UIPanel : public UIRect {
 public:
  ENGINE_OBJECT_TYPE("UIPanel")

  enum class RenderQueue { Automatic = 0, StartAt = 1, Explicit = 2 };
  using Clipping = UIDrawCall::Clipping;

  float alpha() const override { return alpha_; }
  void set_alpha(float alpha) override { alpha_ = alpha; }
  int depth() const { return depth_; }
  void set_depth(int depth) { depth_ = depth; }
  RenderQueue renderQueue = RenderQueue::Automatic;
  int startingRenderQueue = 3000;
  int sortingOrder = 0;

  Clipping clipping() const { return clipping_; }
  void set_clipping(Clipping c) { clipping_ = c; }
  bool hasClipping() const { return clipping_ == Clipping::SoftClip || clipping_ == Clipping::TextureMask; }
  bool hasCumulativeClipping() const;
  Vector4 baseClipRegion() const { return base_clip_region_; }
  void set_baseClipRegion(const Vector4& r);
  Vector2 clipOffset() const { return clip_offset_; }
  void set_clipOffset(Vector2 offset);
  Vector2 clipSoftness() const { return clip_softness_; }
  void set_clipSoftness(Vector2 s) { clip_softness_ = s; }
  Vector4 finalClipRegion() const;
  std::array<Vector3, 4> localCorners() const override;

  // The panel above this one, or null.
  UIPanel* parentPanel() const;
  // The camera that draws this panel (a UI camera whose mask has its layer, else the first camera).
  Camera* anchorCamera() const;

  // Whether the world point / the widget lies inside the clip regions (own and every clipping
  // panel above).
  bool IsVisible(const Vector3& world) const;
  bool IsVisible(UIWidget& widget) const;

  // The offset that brings the rectangle (min, max) in panel space inside the clip area.
  Vector3 CalculateConstrainOffset(Vector2 min, Vector2 max) const;
  virtual Vector3 CalculateConstrainOffsetByOffset(Vector2 min, Vector2 max, Vector2 offset) const;

  Delegate<void(UIPanel*)> onClipMove;

  const std::vector<Handle<UIWidget>>& widgets() const { return widgets_; }
  const std::vector<std::unique_ptr<UIDrawCall>>& drawCalls() const { return draw_calls_; }
  // Rebuilds the draw calls now from the current widget list (sorting and batching).
  void FillAllDrawCalls();
  // Whether the batching differs from the current draw calls.
  bool BatchingChanged();
  int rebuilds() const { return rebuilds_; }

  // Panels in render order after the last update.
  static std::vector<UIPanel*> list();
  // The render phase's panel step: widget lists, batching, queues.
  static void UpdateAll(World& world);
  // Draws the panels the camera sees: clipping parameters, then render callbacks.
  static void DrawFor(Camera& camera);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void ApplyAnchoredRect(float left, float bottom, float right, float top) override;

 private:
  friend struct PanelWalker;
  void UpdateDrawCalls(int start);
  std::vector<UIWidget*> VisibleSorted() const;

  float alpha_ = 1;
  int depth_ = 0;
  Clipping clipping_ = Clipping::None;
  Vector4 base_clip_region_{0, 0, 300, 200};
  Vector2 clip_offset_ = Vector2::zero;
  Vector2 clip_softness_{4, 4};
  std::vector<Handle<UIWidget>> widgets_;
  struct BatchEntry {
    int id;
    const Material* material;
    const Object* texture;
    const Shader* shader;
    bool operator==(const BatchEntry&) const = default;
  };
  std::vector<BatchEntry> batch_;
  std::vector<UIWidget*> sorted_;
  mutable std::vector<std::pair<int, UIWidget*>> keyed_;  // the sort's records, kept for their storage
  std::vector<std::unique_ptr<UIDrawCall>> draw_calls_;
  std::vector<std::unique_ptr<UIDrawCall>> spare_;  // draw calls of the last batching, for reuse
  int rebuilds_ = 0;
  int order_ = 0;  // pre-order index of the last walk
};

}  // namespace engine::ui
