// UIDrawCall: one batch of a panel: consecutive widgets (in the panel's depth order) that share a
// material, a texture and a shader. Draw calls are made by the panel when its batching changes and
// live until the next change.
//
// Render queue: setting a different value stores it, then calls onRenderQueueChanged with the new
// value (when set), then gives the draw call's material that queue. A new draw call (or one reused
// from the last batching for a run of the same material, texture and shader) starts with the
// callback of the widget that opens it and no other; each widget placed copies its modifyClipLv (the
// last one decides). onRender, the opening widget's, is called with the material before each draw.
//
// Clipping: each clipping panel from the draw call's panel upward is one level i (at most three are
// written) with, in the draw call's panel space, cr = (cx, cy, w / 2, h / 2) of that panel's final
// clip region moved by the draw call panel's position in the clipping panel's space, the angle a
// (radians) of the clipping panel's z-rotation relative to the draw call's panel (180 degrees when
// the x or y rotations differ by more than 45), softness (sx, sy):
//   _ClipRange{i} = (-cx / cz, -cy / cw, 1 / cz, 1 / cw)      (cz, cw the half sizes)
//   _ClipArgs{i}  = (cz / sx or 1000, cw / sy or 1000, sin(-a), cos(-a))
// The shader becomes the clipping variant "Hidden/<shader> <levels>" when it is registered. A shader
// without such variants is a legacy clipping shader: it gets the first level's range as
// _MainTex offset (x, y) and scale (z, w) instead, unless modifyClipLv is 1 or more, when it takes
// the per-level parameters like a modern one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/core/ui_widget.h"

namespace engine::ui {

class UIPanel;

class UIDrawCall final : public Object {
 public:
  ENGINE_OBJECT_TYPE("UIDrawCall")

  enum class Clipping { None = 0, TextureMask = 1, SoftClip = 3, ConstrainButDontClip = 4 };

  struct ClipLevel {
    Vector4 range;
    Vector4 args;
  };

  UIDrawCall(UIPanel* panel, std::shared_ptr<Material> material, std::shared_ptr<Object> texture, Shader* shader);

  int renderQueue() const { return render_queue_; }
  void set_renderQueue(int queue);
  OnRenderQueueChanged onRenderQueueChanged;
  OnRenderCallback onRender;
  int modifyClipLv = 0;
  int sortingOrder = 0;

  UIPanel* manager() const { return panel_; }
  const std::shared_ptr<Material>& baseMaterial() const { return base_material_; }
  const std::shared_ptr<Object>& mainTexture() const { return texture_; }
  Shader* shader() const { return shader_; }
  // The material the draw call draws with (made from the base material, the texture and the shader).
  const std::shared_ptr<Material>& dynamicMaterial() const { return dynamic_material_; }
  bool Matches(const Material* material, const Object* texture, const Shader* shader) const {
    return base_material_.get() == material && texture_.get() == texture && shader_ == shader;
  }

  // The placed widgets; an entry is null once its widget was disabled or destroyed.
  const std::vector<UIWidget*>& widgets() const { return widgets_; }
  void Forget(size_t slot) {
    if (slot < widgets_.size()) widgets_[slot] = nullptr;
  }
  void Place(UIWidget& widget);
  // Makes a draw call of the last batching ready for reuse: no widgets and no callbacks (it keeps
  // its material and its queue, so the same queue again raises nothing).
  void Reset();

  // Writes the clipping parameters of the panels above into the material (called before a draw).
  void UpdateClipping();
  const std::vector<ClipLevel>& clipLevels() const { return clip_levels_; }
  bool legacyClip() const { return legacy_; }
  // The vertices of every placed widget, in the panel's space.
  UIGeometry PanelGeometry() const;

 private:
  UIPanel* panel_;
  std::shared_ptr<Material> base_material_;
  std::shared_ptr<Object> texture_;
  Shader* shader_;
  std::shared_ptr<Material> dynamic_material_;
  int render_queue_ = 0;
  bool queue_set_ = false;
  std::vector<UIWidget*> widgets_;
  std::vector<ClipLevel> clip_levels_;
  bool legacy_ = false;
};

}  // namespace engine::ui
