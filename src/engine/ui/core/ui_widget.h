// UIWidget: the base of everything the toolkit draws (sprites, textures, labels).
//
// Geometry: integer width and height; the pivot's offset is (0, 0.5 or 1) on each axis (left or
// bottom, centre, right or top); the local corners run from -offset * size to (1 - offset) * size,
// and the world corners are those through the object's transform. The drawing colour is
// (r, g, b, finalAlpha).
//
// A widget belongs to the nearest panel above it (or on its own object); the panel sorts its
// visible widgets by depth and batches them into draw calls (see ui_panel.h). The widget's material,
// main texture and shader decide the batch; isGray swaps its shader between
// "Unlit/Transparent Grayed" and "Unlit/Transparent Colored" (a shader missing by name keeps the old
// one and is logged once).
//
// Callbacks: onRenderQueueChanged passes to the draw call the widget opens; onRender is called with
// the draw call's material before that draw call is drawn, also only for the widget that opens it.
// modifyClipLv is copied to each draw call the widget is placed in (the last one decides).
#pragma once

#include <array>
#include <memory>

#include "engine/base/color.h"
#include "engine/base/delegate.h"
#include "engine/base/vector.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/ui/core/ui_geometry.h"
#include "engine/ui/core/ui_rect.h"

namespace engine::ui {

class UIDrawCall;
class UIPanel;
struct PanelWalker;

using OnRenderQueueChanged = Delegate<void(int renderQueue)>;
using OnRenderCallback = Delegate<void(Material* material)>;

// A layout that sizes itself to an area (the table with ifAverageByArea).
class UIAverageAreaLayout {
 public:
  virtual ~UIAverageAreaLayout() = default;
  virtual bool averagesByArea() const = 0;
  virtual void ApplyAverageArea(Vector2 area) = 0;
};

class UIWidget : public UIRect {
 public:
  ENGINE_OBJECT_TYPE("UIWidget")

  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  Color color() const { return color_; }
  void set_color(const Color& c);
  float alpha() const override { return color_.a; }
  void set_alpha(float alpha) override;
  int depth() const { return depth_; }
  void set_depth(int depth) { depth_ = depth; }
  int width() const { return width_; }
  void set_width(int width);
  int height() const { return height_; }
  void set_height(int height);
  void SetDimensions(int width, int height);
  Pivot pivot() const { return pivot_; }
  void set_pivot(Pivot pivot);
  Vector2 pivotOffset() const;
  Vector2 localSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // (x0, y0, x1, y1) of the area the widget draws into, in local space.
  virtual Vector4 drawingDimensions() const;
  std::array<Vector3, 4> localCorners() const override;
  Color drawingColor() const;

  virtual std::shared_ptr<Material> material() const { return material_; }
  virtual void set_material(std::shared_ptr<Material> material);
  virtual std::shared_ptr<Object> mainTexture() const;
  // The shader the widget draws with: its own when set, else its material's.
  virtual Shader* shader() const;
  virtual void set_shader(Shader* shader);

  // What decides the batch, without taking ownership: (material, main texture, shader).
  struct BatchKey {
    const Material* material;
    const Object* texture;
    const Shader* shader;
  };
  virtual BatchKey batchKey() const;

  bool isGray() const { return is_gray_; }
  void set_isGray(bool gray);

  OnRenderQueueChanged onRenderQueueChanged;
  OnRenderCallback onRender;
  int modifyClipLv = 0;
  bool autoResizeAverageArea = false;
  // Off for widgets that take a place in the draw order but draw nothing of their own.
  bool fillGeometry = true;

  // Sets the table's average area to this widget's size and repositions it (when the object is
  // active and carries a table that averages by area).
  void ResizeTableAverageArea();

  void MarkAsChanged() { changed_ = true; }
  bool changed() const { return changed_; }
  // The widget's geometry in local space, refilled when it changed.
  const UIGeometry& geometry();
  // The same, with the final alpha already known.
  const UIGeometry& geometry(float final_alpha);
  virtual void OnFill(UIGeometry& geometry) { (void)geometry; }

  UIPanel* panel() const { return panel_; }
  UIDrawCall* drawCall() const { return draw_call_; }
  bool isVisible() const { return visible_; }

 protected:
  Material* ownMaterial() const { return material_.get(); }
  Shader* ownShader() const { return shader_; }
  void OnEnable() override;
  void OnDisable() override;
  void ApplyAnchoredRect(float left, float bottom, float right, float top) override;
  void DimensionsChanged();

 private:
  friend class UIPanel;
  friend class UIDrawCall;
  friend struct PanelWalker;
  Color color_ = Color::white;
  int depth_ = 0;
  int width_ = 100;
  int height_ = 100;
  Pivot pivot_ = Pivot::Center;
  std::shared_ptr<Material> material_;
  Shader* shader_ = nullptr;
  bool is_gray_ = false;
  bool changed_ = true;
  float filled_alpha_ = -1;
  UIGeometry geometry_;
  UIPanel* panel_ = nullptr;
  UIDrawCall* draw_call_ = nullptr;
  size_t dc_slot_ = 0;  // this widget's entry in draw_call_'s list
  BatchKey batch_key_{};  // taken by the panel's last sort
  bool visible_ = false;
};

}  // namespace engine::ui
