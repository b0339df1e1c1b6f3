/*
 * Holds a widget's size, pivot, colour and render sources, and rebuilds its geometry lazily.
 * Setters only raise changed_; the next geometry() call clears the buffer and runs OnFill. Size
 * and pivot changes go through DimensionsChanged, which may also resize an area-averaging layout
 * on the same object. Material, texture and shader are read through virtual getters, so a subclass
 * can replace any of them and batchKey() follows.
 */
#include "engine/ui/core/ui_widget.h"

#include <cmath>
#include <set>

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/panel/ui_draw_call.h"

namespace engine::ui {
namespace {

// Logs a missing shader name once per process.
Shader* FindShaderOnce(const std::string& name) {
  Shader* shader = Shader::Find(name);
  static std::set<std::string> logged;
  // insert().second is true only for a name not yet in the set, which limits the warning to the
  // first miss.
  if (!shader && logged.insert(name).second) Log::Warning("Shader not found: " + name);
  return shader;
}

}  // namespace

void UIWidget::set_color(const Color& c) {
  if (c == color_) return;
  color_ = c;
  changed_ = true;
}

void UIWidget::set_alpha(float alpha) {
  if (color_.a == alpha) return;
  color_.a = alpha;
  changed_ = true;
}

void UIWidget::set_width(int width) {
  if (width < 2) width = 2;
  if (width == width_) return;
  width_ = width;
  DimensionsChanged();
}

void UIWidget::set_height(int height) {
  if (height < 2) height = 2;
  if (height == height_) return;
  height_ = height;
  DimensionsChanged();
}

void UIWidget::SetDimensions(int width, int height) {
  width_ = width < 2 ? 2 : width;
  height_ = height < 2 ? 2 : height;
  DimensionsChanged();
}

void UIWidget::set_pivot(Pivot pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  DimensionsChanged();
}

void UIWidget::DimensionsChanged() {
  changed_ = true;
  if (autoResizeAverageArea) ResizeTableAverageArea();
}

// Relies on Pivot listing three rows of three, top row first. TopRight is 2, so column 2 and row 0
// give (1, 1); BottomLeft is 6, so column 0 and row 2 give (0, 0).
Vector2 UIWidget::pivotOffset() const {
  int p = static_cast<int>(pivot_);
  int column = p % 3, row = p / 3;
  return {column * 0.5f, 1.0f - row * 0.5f};
}

Vector4 UIWidget::drawingDimensions() const {
  Vector2 offset = pivotOffset();
  // A centred 100 x 100 widget gives (-50, -50, 50, 50).
  float x0 = -offset.x * static_cast<float>(width_);
  float y0 = -offset.y * static_cast<float>(height_);
  return {x0, y0, x0 + static_cast<float>(width_), y0 + static_cast<float>(height_)};
}

std::array<Vector3, 4> UIWidget::localCorners() const {
  Vector2 offset = pivotOffset();
  float x0 = -offset.x * static_cast<float>(width_);
  float y0 = -offset.y * static_cast<float>(height_);
  float x1 = x0 + static_cast<float>(width_), y1 = y0 + static_cast<float>(height_);
  // The order is bottom-left, top-left, top-right, bottom-right, going round the edge.
  return {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
}

Color UIWidget::drawingColor() const {
  return {color_.r, color_.g, color_.b, finalAlpha()};
}

void UIWidget::set_material(std::shared_ptr<Material> material) {
  material_ = std::move(material);
  changed_ = true;
}

std::shared_ptr<Object> UIWidget::mainTexture() const {
  auto m = material();
  return m ? m->mainTexture() : nullptr;
}

UIWidget::BatchKey UIWidget::batchKey() const {
  auto m = material();
  auto t = mainTexture();
  return {m.get(), t.get(), shader()};
}

Shader* UIWidget::shader() const {
  if (shader_) return shader_;
  auto m = material();
  return m ? m->shader() : nullptr;
}

void UIWidget::set_shader(Shader* shader) {
  if (shader == shader_) return;
  shader_ = shader;
  changed_ = true;
}

void UIWidget::set_isGray(bool gray) {
  if (gray == is_gray_) return;
  is_gray_ = gray;
  if (Shader* s = FindShaderOnce(gray ? "Unlit/Transparent Grayed" : "Unlit/Transparent Colored")) set_shader(s);
  // Needed even when set_shader did nothing, because the shader was missing or already in use.
  changed_ = true;
}

void UIWidget::ResizeTableAverageArea() {
  if (!gameObject()->activeInHierarchy()) return;
  for (auto& c : gameObject()->components()) {
    auto* layout = dynamic_cast<UIAverageAreaLayout*>(c.get());
    if (layout && layout->averagesByArea()) {
      layout->ApplyAverageArea(localSize());
      // Only the first layout that averages by area is resized.
      return;
    }
  }
}

const UIGeometry& UIWidget::geometry() {
  return geometry(finalAlpha());
}

const UIGeometry& UIWidget::geometry(float alpha_now) {
  // The alpha is compared as well because the final alpha can differ from the widget's own, so it
  // may change without a setter here raising changed_.
  if (changed_ || alpha_now != filled_alpha_) {
    filled_alpha_ = alpha_now;
    geometry_.Clear();
    if (fillGeometry) OnFill(geometry_);
    // Cleared after OnFill, so a MarkAsChanged made during the fill does not cause another one.
    changed_ = false;
  }
  return geometry_;
}

void UIWidget::OnEnable() {
  changed_ = true;
  UIRect::OnEnable();
}

void UIWidget::OnDisable() {
  visible_ = false;
  // The draw call must drop this widget's slot before the pointer to it is cleared.
  if (draw_call_) draw_call_->Forget(dc_slot_);
  draw_call_ = nullptr;
}

void UIWidget::ApplyAnchoredRect(float left, float bottom, float right, float top) {
  Vector2 offset = pivotOffset();
  // Rounds to the nearest integer with halves going up: 99.5 becomes 100. The position below uses
  // the unrounded edges, so a centred widget between 10 and 60 is placed at x = 35.
  int w = static_cast<int>(std::floor(right - left + 0.5f));
  int h = static_cast<int>(std::floor(top - bottom + 0.5f));
  Transform* t = transform();
  Vector3 p = t->localPosition();
  p.x = left + offset.x * (right - left);
  p.y = bottom + offset.y * (top - bottom);
  t->set_localPosition(p);
  width_ = w < 2 ? 2 : w;
  height_ = h < 2 ? 2 : h;
  DimensionsChanged();
}

}  // namespace engine::ui
