/*
 * Gives active widgets to their nearest enabled panel, batches the visible ones into draw calls
 * and hands those their render queues. UpdateAll runs the steps in a fixed order: PanelWalker
 * refills the widget lists, BatchingChanged refreshes sorted_ and batch_, FillAllDrawCalls
 * rebuilds from sorted_ where needed, and UpdateDrawCalls numbers the result. DrawFor reads the
 * panel list that UpdateAll stored last, so it depends on that call having run. The clip queries
 * share finalClipRegion, and both visibility tests climb the nesting through parentPanel.
 */
#include "engine/ui/panel/ui_panel.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/core/ui_widget.h"

namespace engine::ui {
namespace {

// Holds handles, not raw pointers, so that list() can skip entries that no longer resolve between
// two updates.
std::vector<Handle<UIPanel>>& PanelList() {
  static std::vector<Handle<UIPanel>> panels;
  return panels;
}

// The offset that moves the rectangle (min_rect, max_rect) inside (min_area, max_area); when the
// rectangle is larger than the area on an axis, the area grows by the difference on both sides so
// that the rectangle's near edge is kept against the area's.
Vector2 ConstrainRect(Vector2 min_rect, Vector2 max_rect, Vector2 min_area, Vector2 max_area) {
  Vector2 offset = Vector2::zero;
  float content_x = max_rect.x - min_rect.x, content_y = max_rect.y - min_rect.y;
  float area_x = max_area.x - min_area.x, area_y = max_area.y - min_area.y;
  // A rectangle 0..150 in an area 0..100 widens the area to -50..150. At 0..150 it stays put, at
  // 20..170 it gets -20, and at -80..70 it gets +30, so oversized content may slide as long as it
  // covers the area.
  if (content_x > area_x) {
    float diff = content_x - area_x;
    min_area.x -= diff;
    max_area.x += diff;
  }
  if (content_y > area_y) {
    float diff = content_y - area_y;
    min_area.y -= diff;
    max_area.y += diff;
  }
  // The area is now at least as large as the rectangle, so at most one of the two corrections per
  // axis applies.
  if (min_rect.x < min_area.x) offset.x += min_area.x - min_rect.x;
  if (max_rect.x > max_area.x) offset.x -= max_rect.x - max_area.x;
  if (min_rect.y < min_area.y) offset.y += min_area.y - min_rect.y;
  if (max_rect.y > max_area.y) offset.y -= max_rect.y - max_area.y;
  return offset;
}

}  // namespace

// Walks the hierarchy in pre-order, giving each widget its nearest panel.
struct PanelWalker {
  // One walker serves all roots in UpdateAll, so the index runs on from one root to the next.
  int order = 0;
  std::vector<UIPanel*> panels;

  void Walk(GameObject* go, UIPanel* current) {
    // Ends the walk for the whole subtree: widgets below keep the panel_ and visible_ of an
    // earlier walk, and panels below are not collected.
    if (!go->activeInHierarchy()) return;
    UIPanel* own = go->GetComponent<UIPanel>();
    // A disabled panel does not become current, so widgets under it go to the next enabled panel
    // above. Switching before the component loop lets a widget on the panel's own object belong to
    // that panel.
    if (own && own->enabled()) {
      current = own;
      own->widgets_.clear();
      own->order_ = order++;
      panels.push_back(own);
    }
    for (auto& c : go->components()) {
      auto* w = dynamic_cast<UIWidget*>(c.get());
      if (!w) continue;
      w->panel_ = current;
      // VisibleSorted turns this on again for widgets that pass its tests; a disabled widget or
      // one without a panel stays false.
      w->visible_ = false;
      if (w->enabled() && current) current->widgets_.emplace_back(w);
    }
    for (size_t i = 0; i < go->child_count(); ++i) Walk(go->child_object(i), current);
  }
};

void UIPanel::set_baseClipRegion(const Vector4& r) {
  if (r == base_clip_region_) return;
  base_clip_region_ = r;
  onClipMove.InvokeLogged("in onClipMove", this);
}

void UIPanel::set_clipOffset(Vector2 offset) {
  // The limit is on the squared length, so a move shorter than 1e-6 is dropped without telling the
  // listeners.
  if ((offset - clip_offset_).sqrMagnitude() < 1e-12f) return;
  clip_offset_ = offset;
  onClipMove.InvokeLogged("in onClipMove", this);
}

bool UIPanel::hasCumulativeClipping() const {
  for (const UIPanel* p = this; p; p = p->parentPanel())
    if (p->hasClipping()) return true;
  return false;
}

UIPanel* UIPanel::parentPanel() const {
  // Starts at the parent object, so a panel never finds itself, and skips disabled panels just as
  // PanelWalker does.
  for (GameObject* go = gameObject()->parent_object(); go; go = go->parent_object())
    if (auto* p = go->GetComponent<UIPanel>(); p && p->enabled()) return p;
  return nullptr;
}

// Takes the first camera in list order that sees the layer, and returns null when there are no
// cameras at all.
Camera* UIPanel::anchorCamera() const {
  int layer = gameObject()->layer();
  Camera* fallback = nullptr;
  for (Camera* camera : Camera::allCameras()) {
    if (camera->Sees(layer)) return camera;
    if (!fallback) fallback = camera;
  }
  return fallback;
}

std::array<Vector3, 4> UIPanel::localCorners() const {
  if (clipping_ != Clipping::None) {
    Vector4 r = finalClipRegion();
    // Corners run bottom-left, top-left, top-right, bottom-right. finalClipRegion and
    // UICenterOnChild rely on 0 and 2 being opposite.
    float x0 = r.x - r.z * 0.5f, y0 = r.y - r.w * 0.5f, x1 = r.x + r.z * 0.5f, y1 = r.y + r.w * 0.5f;
    return {Vector3{x0, y0, 0}, Vector3{x0, y1, 0}, Vector3{x1, y1, 0}, Vector3{x1, y0, 0}};
  }
  Camera* camera = anchorCamera();
  Transform* t = transform();
  if (!camera) {
    // With no camera, a unit square around the origin stands in for the view.
    return {Vector3{-0.5f, -0.5f, 0}, Vector3{-0.5f, 0.5f, 0}, Vector3{0.5f, 0.5f, 0}, Vector3{0.5f, -0.5f, 0}};
  }
  // Depth of the panel along the camera's view direction, so that the viewport corners are taken
  // at the panel's distance.
  float dist = Vector3::Dot(t->position() - camera->transform()->position(), camera->transform()->forward());
  std::array<Vector3, 4> corners = {camera->ViewportToWorldPoint({0, 0, dist}), camera->ViewportToWorldPoint({0, 1, dist}),
                                    camera->ViewportToWorldPoint({1, 1, dist}), camera->ViewportToWorldPoint({1, 0, dist})};
  for (auto& c : corners) c = t->InverseTransformPoint(c);
  return corners;
}

// This and localCorners call each other: with clipping the corners come from the region, without
// it the region comes from the corners. Both must keep the same test on clipping_, or they would
// recurse without end.
Vector4 UIPanel::finalClipRegion() const {
  if (clipping_ != Clipping::None) {
    return {base_clip_region_.x + clip_offset_.x, base_clip_region_.y + clip_offset_.y, base_clip_region_.z,
            base_clip_region_.w};
  }
  auto c = localCorners();
  return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool UIPanel::IsVisible(const Vector3& world) const {
  for (const UIPanel* p = this; p; p = p->parentPanel()) {
    if (!p->hasClipping()) continue;
    Vector3 local = p->transform()->InverseTransformPoint(world);
    Vector4 r = p->finalClipRegion();
    // The edges themselves count as inside.
    if (local.x < r.x - r.z * 0.5f || local.x > r.x + r.z * 0.5f || local.y < r.y - r.w * 0.5f ||
        local.y > r.y + r.w * 0.5f)
      return false;
  }
  return true;
}

// Tests the widget's bounding box in the space of each clipping panel, so a rotated widget may
// pass although its own outline misses the region. Touching an edge counts as visible.
bool UIPanel::IsVisible(UIWidget& widget) const {
  auto corners = widget.worldCorners();
  for (const UIPanel* p = this; p; p = p->parentPanel()) {
    if (!p->hasClipping()) continue;
    Vector4 r = p->finalClipRegion();
    float x0 = r.x - r.z * 0.5f, x1 = r.x + r.z * 0.5f, y0 = r.y - r.w * 0.5f, y1 = r.y + r.w * 0.5f;
    float mx0 = 1e30f, mx1 = -1e30f, my0 = 1e30f, my1 = -1e30f;
    for (auto& c : corners) {
      Vector3 l = p->transform()->InverseTransformPoint(c);
      mx0 = std::min(mx0, l.x), mx1 = std::max(mx1, l.x), my0 = std::min(my0, l.y), my1 = std::max(my1, l.y);
    }
    if (mx1 < x0 || mx0 > x1 || my1 < y0 || my0 > y1) return false;
  }
  return true;
}

Vector3 UIPanel::CalculateConstrainOffset(Vector2 min, Vector2 max) const {
  Vector4 cr = finalClipRegion();
  float hx = cr.z * 0.5f, hy = cr.w * 0.5f;
  Vector2 min_area{cr.x - hx, cr.y - hy}, max_area{cr.x + hx, cr.y + hy};
  // With a region 300 wide around 0 and softness 4, the area becomes -146..146. The other clipping
  // modes use the full region.
  if (clipping_ == Clipping::SoftClip) {
    min_area.x += clip_softness_.x, min_area.y += clip_softness_.y;
    max_area.x -= clip_softness_.x, max_area.y -= clip_softness_.y;
  }
  Vector2 offset = ConstrainRect(min, max, min_area, max_area);
  return {offset.x, offset.y, 0};
}

// Answers for a move not made yet: the rectangle is shifted by offset before it is tested.
Vector3 UIPanel::CalculateConstrainOffsetByOffset(Vector2 min, Vector2 max, Vector2 offset) const {
  return CalculateConstrainOffset(min + offset, max + offset);
}

namespace {

// Depths change a few widgets at a time, so the records are nearly in order: an insertion sort
// (stable) takes them in a pass; past a few moves per record it leaves the rest to a merge sort,
// which keeps the order of equal depths as the insertion sort left it.
void StableSortByDepth(std::vector<std::pair<int, UIWidget*>>& keyed) {
  // 100 records allow 400 moves before the merge sort takes over.
  const size_t budget = 4 * keyed.size();
  size_t moves = 0;
  for (size_t i = 1; i < keyed.size(); ++i) {
    // Equal depths count as in order, which keeps the sort stable.
    if (keyed[i - 1].first <= keyed[i].first) continue;
    auto record = keyed[i];
    size_t j = i;
    for (; j > 0 && keyed[j - 1].first > record.first; --j) keyed[j] = keyed[j - 1];
    keyed[j] = record;
    moves += i - j;
    // Checked after the record is back in its slot, so the vector again holds every record once
    // when the merge sort starts.
    if (moves > budget) {
      std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      return;
    }
  }
}

}  // namespace

std::vector<UIWidget*> UIPanel::VisibleSorted() const {
  // Sorted as (depth, widget) records, so the sort compares keys held in place.
  std::vector<std::pair<int, UIWidget*>>& keyed = keyed_;
  keyed.clear();
  keyed.reserve(widgets_.size());
  // Asked once per call, so that a panel with no clipping in its chain skips the corner transforms
  // for its widgets.
  const bool clips = hasCumulativeClipping();
  const float panel_alpha = finalAlpha();
  Transform* own = transform();
  for (auto& h : widgets_) {
    UIWidget* w = h.get();
    if (!w || !w->isActiveAndEnabled()) continue;
    // A widget right below the panel multiplies the panel's alpha; deeper ones walk up.
    float alpha = w->transform()->parent() == own ? panel_alpha * w->alpha() : w->finalAlpha();
    // The order matters for cost: geometry is not requested for a nearly transparent widget, and
    // the clip test comes last.
    w->visible_ = alpha > 0.001f && w->geometry(alpha).hasVertices() && (!clips || IsVisible(*w));
    if (!w->visible_) continue;
    // Stored on the widget so that BatchingChanged and FillAllDrawCalls work from the same key.
    w->batch_key_ = w->batchKey();
    keyed.emplace_back(w->depth(), w);
  }
  StableSortByDepth(keyed);
  std::vector<UIWidget*> out;
  out.reserve(keyed.size());
  for (auto& k : keyed) out.push_back(k.second);
  return out;
}

// Refreshes sorted_ and overwrites batch_, so a second call with nothing changed returns false. A
// caller that gets true has to follow with FillAllDrawCalls, or the difference is forgotten.
bool UIPanel::BatchingChanged() {
  sorted_ = VisibleSorted();
  // Compares with the last batching while writing the new one in place.
  bool changed = batch_.size() != sorted_.size();
  batch_.resize(sorted_.size());
  for (size_t i = 0; i < sorted_.size(); ++i) {
    UIWidget* w = sorted_[i];
    const UIWidget::BatchKey& key = w->batch_key_;
    BatchEntry entry{w->instance_id(), key.material, key.texture, key.shader};
    // Entries are compared up to the first difference; from there on they are simply written.
    if (!changed && entry == batch_[i]) continue;
    changed = true;
    batch_[i] = entry;
  }
  return changed;
}

void UIPanel::FillAllDrawCalls() {
  ++rebuilds_;
  // Back pointers go first, because a widget that has left the batching would otherwise point at a
  // draw call destroyed below.
  for (auto& dc : draw_calls_)
    for (UIWidget* w : dc->widgets())
      if (w) w->draw_call_ = nullptr;
  // The last batching's draw calls are reused for runs of the same kind, in order.
  spare_.clear();
  for (auto& dc : draw_calls_) spare_.push_back(std::move(dc));
  draw_calls_.clear();
  UIDrawCall* current = nullptr;
  for (UIWidget* w : sorted_) {
    const UIWidget::BatchKey& key = w->batch_key_;
    // Compares with the latest draw call alone. Kinds A A B A give three calls, since joining the
    // last A to the first would break the depth order around B.
    if (!current || !current->Matches(key.material, key.texture, key.shader)) {
      // Slots already moved out are null, so a spare call is reused at most once.
      auto reuse = std::find_if(spare_.begin(), spare_.end(), [&](auto& dc) {
        return dc && dc->Matches(key.material, key.texture, key.shader);
      });
      if (reuse != spare_.end()) {
        draw_calls_.push_back(std::move(*reuse));
        draw_calls_.back()->Reset();
      } else {
        draw_calls_.push_back(std::make_unique<UIDrawCall>(this, w->material(), w->mainTexture(), w->shader()));
      }
      current = draw_calls_.back().get();
      // The widget that opens a run supplies the callbacks for its draw call.
      current->onRenderQueueChanged += w->onRenderQueueChanged;
      current->onRender = w->onRender;
      current->sortingOrder = sortingOrder;
    }
    current->Place(*w);
    w->draw_call_ = current;
  }
  // Destroys the calls that no run took up.
  spare_.clear();
}

void UIPanel::UpdateDrawCalls(int start) {
  for (size_t i = 0; i < draw_calls_.size(); ++i) {
    int queue = renderQueue == RenderQueue::Explicit ? start : start + static_cast<int>(i);
    draw_calls_[i]->set_renderQueue(queue);
  }
}

std::vector<UIPanel*> UIPanel::list() {
  std::vector<UIPanel*> out;
  for (auto& h : PanelList())
    if (h) out.push_back(h.get());
  return out;
}

void UIPanel::UpdateAll(World& world) {
  PanelWalker walker;
  std::vector<GameObject*> roots = world.roots();
  for (GameObject* root : roots) walker.Walk(root, nullptr);
  // BatchingChanged comes first because it also refreshes sorted_. The second test catches draw
  // calls out of step with that list although the batching compares equal.
  for (UIPanel* p : walker.panels)
    if (p->BatchingChanged() || p->draw_calls_.empty() != p->sorted_.empty()) p->FillAllDrawCalls();
  std::stable_sort(walker.panels.begin(), walker.panels.end(),
                   [](UIPanel* a, UIPanel* b) { return a->depth_ < b->depth_; });
  // An Automatic panel with 3 calls takes 3000..3002 and leaves 3003. A StartAt panel at 3010 with
  // 2 calls then leaves 3012, and an Explicit one at 3005 changes nothing, as the queue never
  // moves back.
  int rq = 3000;
  for (UIPanel* p : walker.panels) {
    int count = static_cast<int>(p->draw_calls_.size());
    if (p->renderQueue == RenderQueue::Automatic) {
      p->startingRenderQueue = rq;
      p->UpdateDrawCalls(rq);
      rq += count;
    } else if (p->renderQueue == RenderQueue::StartAt) {
      p->UpdateDrawCalls(p->startingRenderQueue);
      if (count) rq = std::max(rq, p->startingRenderQueue + count);
    } else {
      p->UpdateDrawCalls(p->startingRenderQueue);
      if (count) rq = std::max(rq, p->startingRenderQueue + 1);
    }
  }
  auto& list = PanelList();
  list.clear();
  for (UIPanel* p : walker.panels) list.emplace_back(p);
}

void UIPanel::DrawFor(Camera& camera) {
  for (UIPanel* p : list()) {
    if (!camera.Sees(p->gameObject()->layer())) continue;
    for (auto& dc : p->draw_calls_) {
      // Comes before the callbacks, so they receive the material after the clipping update.
      dc->UpdateClipping();
      Material* m = dc->dynamicMaterial().get();
      dc->onRender.InvokeLogged("in a widget's onRender", m);
    }
  }
}

void UIPanel::OnEnable() {
  UIRect::OnEnable();
}

void UIPanel::OnDisable() {
  for (auto& dc : draw_calls_)
    for (UIWidget* w : dc->widgets())
      if (w) w->draw_call_ = nullptr;
  draw_calls_.clear();
  // An empty record makes BatchingChanged report a change once visible widgets return, so the
  // calls are built again.
  batch_.clear();
}

void UIPanel::OnDestroy() {
  OnDisable();
}

void UIPanel::ApplyAnchoredRect(float left, float bottom, float right, float top) {
  if (clipping_ == Clipping::None) return;
  Transform* t = transform();
  Vector3 p = t->localPosition();
  // Position and clip offset are taken out because finalClipRegion adds the offset back. Edges 0
  // and 400 with p.x 50 and offset 10 give 140; the final centre is 150, or 200 with the position
  // added. The field is written directly, so onClipMove does not run.
  base_clip_region_ = {(left + right) * 0.5f - p.x - clip_offset_.x, (bottom + top) * 0.5f - p.y - clip_offset_.y,
                       right - left, top - bottom};
}

}  // namespace engine::ui
