/*
 * Holds one batch's private material and the widgets drawn with it, and turns the clipping panels
 * above into shader parameters. The constructor builds the material, Place fills the batch, and
 * UpdateClipping rewrites shader and vectors before a draw. Widgets are held as raw pointers, so
 * an entry must be cleared through Forget before its widget goes away.
 */
#include "engine/ui/panel/ui_draw_call.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/core/ui_math.h"
#include "engine/ui/panel/ui_panel.h"

namespace engine::ui {
namespace {

constexpr float kDeg2Rad = 0.017453292f;

// Prefix and level suffix are stripped first so they never pile up: "Hidden/Unlit/Transparent
// Colored 2" with one level gives "Hidden/Unlit/Transparent Colored 1".
std::string ClipShaderName(const Shader* shader, int levels) {
  std::string base = shader ? shader->name() : "Unlit/Transparent Colored";
  if (base.rfind("Hidden/", 0) == 0) base = base.substr(7);
  // "Unlit/Transparent Colored 2" -> "Unlit/Transparent Colored"
  if (base.size() > 2 && base[base.size() - 2] == ' ' && base.back() >= '1' && base.back() <= '3')
    base = base.substr(0, base.size() - 2);
  return "Hidden/" + base + " " + std::to_string(levels);
}

}  // namespace

UIDrawCall::UIDrawCall(UIPanel* panel, std::shared_ptr<Material> material, std::shared_ptr<Object> texture,
                       Shader* shader)
    : Object("UIDrawCall"),
      panel_(panel),
      base_material_(std::move(material)),
      texture_(std::move(texture)),
      shader_(shader) {
  // A copy, because the queue, shader and clip vectors set on it belong to this batch alone and
  // must not reach the shared base material.
  dynamic_material_ = base_material_ ? Material::Copy(*base_material_) : std::make_shared<Material>(shader_);
  dynamic_material_->set_shader(shader_);
  if (texture_) dynamic_material_->set_mainTexture(texture_);
  std::string name = base_material_ ? base_material_->name() : (shader_ ? shader_->name() : std::string("UI"));
  dynamic_material_->set_name(name + " (UIDrawCall)");
  set_name(name);
}

void UIDrawCall::set_renderQueue(int queue) {
  // queue_set_ lets the first call through even for queue 0, which equals the initial value.
  if (queue_set_ && queue == render_queue_) return;
  queue_set_ = true;
  render_queue_ = queue;
  onRenderQueueChanged.InvokeLogged("in onRenderQueueChanged", queue);
  dynamic_material_->set_renderQueue(queue);
}

void UIDrawCall::Reset() {
  widgets_.clear();
  onRenderQueueChanged.Clear();
  onRender.Clear();
  modifyClipLv = 0;
}

void UIDrawCall::Place(UIWidget& widget) {
  // The slot is the index the widget is about to take. Forget nulls that entry instead of erasing
  // it, so the other widgets' slots stay valid.
  widget.dc_slot_ = widgets_.size();
  widgets_.push_back(&widget);
  modifyClipLv = widget.modifyClipLv;
}

void UIDrawCall::UpdateClipping() {
  clip_levels_.clear();
  legacy_ = false;
  Transform* own = panel_->transform();
  for (UIPanel* p = panel_; p; p = p->parentPanel()) {
    if (!p->hasClipping()) continue;
    Vector4 region = p->finalClipRegion();
    Vector4 cr{region.x, region.y, region.z * 0.5f, region.w * 0.5f};
    float angle = 0;
    if (p != panel_) {
      // Makes the clip centre relative to this panel: a centre at x = 100 with this panel at x =
      // 30 becomes 70.
      Vector3 pos = p->transform()->InverseTransformPoint(own->position());
      cr.x -= pos.x;
      cr.y -= pos.y;
      Vector3 diff = p->transform()->rotation().eulerAngles() - own->rotation().eulerAngles();
      // Raw Euler differences can be a full turn off: 350 against 10 degrees reads as 340 for a
      // turn of 20, which would wrongly pass the 45 degree test below.
      diff.x = WrapAngle(diff.x), diff.y = WrapAngle(diff.y), diff.z = WrapAngle(diff.z);
      angle = (std::fabs(diff.x) > 45.0f || std::fabs(diff.y) > 45.0f) ? 180.0f : diff.z;
    }
    float a = angle * kDeg2Rad;
    Vector2 soft = p->clipSoftness();
    // Zero softness would divide by zero, so a steep 1000 gives a hard edge instead.
    float sx = soft.x > 0 ? cr.z / soft.x : 1000.0f;
    float sy = soft.y > 0 ? cr.w / soft.y : 1000.0f;
    // The range maps the clip rectangle to -1..1. With centre x 100 and half width 100 it holds
    // offset -1 and scale 0.01, so x = 200 lands on 1 and x = 0 on -1.
    clip_levels_.push_back({Vector4(-cr.x / cr.z, -cr.y / cr.w, 1.0f / cr.z, 1.0f / cr.w),
                            Vector4(sx, sy, std::sin(-a), std::cos(-a))});
  }
  if (clip_levels_.empty()) {
    // Undoes a clipping variant that an earlier call may have left on the material.
    dynamic_material_->set_shader(shader_);
    return;
  }
  int levels = static_cast<int>(clip_levels_.size() < 3 ? clip_levels_.size() : 3);
  Shader* variant = Shader::Find(ClipShaderName(shader_, levels));
  legacy_ = variant == nullptr && modifyClipLv < 1;
  if (legacy_) {
    const ClipLevel& first = clip_levels_.front();
    // Scale goes first and offset second, the reverse of ClipLevel::range, as _ST vectors expect.
    dynamic_material_->SetVector("_MainTex_ST", Vector4(first.range.z, first.range.w, first.range.x, first.range.y));
    return;
  }
  if (variant) dynamic_material_->set_shader(variant);
  for (int i = 0; i < levels; ++i) {
    dynamic_material_->SetVector("_ClipRange" + std::to_string(i), clip_levels_[static_cast<size_t>(i)].range);
    dynamic_material_->SetVector("_ClipArgs" + std::to_string(i), clip_levels_[static_cast<size_t>(i)].args);
  }
}

UIGeometry UIDrawCall::PanelGeometry() const {
  UIGeometry out;
  Matrix4x4 to_panel = panel_->transform()->worldToLocalMatrix();
  for (UIWidget* w : widgets_) {
    if (!w) continue;
    const UIGeometry& g = w->geometry();
    Matrix4x4 m = to_panel * w->transform()->localToWorldMatrix();
    // Uvs and colours are read by vertex index, so a widget's geometry must hold one of each per
    // vertex.
    for (size_t i = 0; i < g.verts.size(); ++i) {
      out.verts.push_back(m.MultiplyPoint3x4(g.verts[i]));
      out.uvs.push_back(g.uvs[i]);
      out.cols.push_back(g.cols[i]);
    }
  }
  return out;
}

}  // namespace engine::ui
