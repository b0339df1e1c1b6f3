/*
 * Implements the static helpers that scripts use on scene objects: finding them by path,
 * re-parenting, copying, tinting, placing, and driving materials and skeletal animations. Many
 * entry points accept any engine object and first reduce it to its scene object through
 * GetGameObject, so a component works as well as its owner. Missing objects are tolerated: a
 * helper then does nothing or returns an empty result, in some cases with a log line. Tree-wide
 * widget changes share the Widgets helper, and the animation calls share StateOf.
 */
#include "ui/facade/ui_tools.h"

#include <algorithm>
#include <typeinfo>

#include "content/asset_manager.h"
#include "core/links/ui_links.h"
#include "engine/render/box_collider.h"
#include "engine/render/layer_mask.h"
#include "engine/render/renderer.h"
#include "engine/scene/template.h"
#include "engine/scene/world.h"
#include "engine/skeleton/particle_system.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/ui/core/ui_widget.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_drag_drop_item.h"
#include "ui/shell/imo.h"

namespace tabla {
namespace {

using engine::GameObject;
using engine::Vector3;
using engine::ui::UILabel;
using engine::ui::UIWidget;

// The names from below `top` down to `object` ("" for `top` itself).
std::string PathBelow(const GameObject* top, const GameObject* object) {
  // Names are put in front while climbing: for an Icon inside a Row below top, the path grows from
  // "Icon" to "Row/Icon". An object that is not below top yields the names all the way up to its
  // scene root.
  std::string path;
  for (; object && object != top; object = object->parent_object())
    path = path.empty() ? object->name() : object->name() + "/" + path;
  return path;
}

// The copy's objects get the source's asset-tracking components, each with a template reference of
// its own from the asset cache, so that destroying either one leaves the other's template loaded.
void CarryAssetReferences(const GameObject* src, GameObject* copy) {
  for (const auto* tracker : src->GetComponentsInChildren<DestroyBehaviour>(true)) {
    const std::string below = PathBelow(src, tracker->gameObject());
    // The path is relative to the source, so the new name given to the copy's root does not
    // matter. An object added or renamed since the source was built may have no counterpart, and
    // its tracker is then skipped.
    engine::Transform* at = below.empty() ? copy->transform() : copy->transform()->Find(below);
    // The load comes before the component is touched, so a tracker is filled only when the cache
    // has supplied the template it stands for.
    if (!at || !AssetManager::Instance()->LoadAsset(tracker->assetPath, AssetKind::Template)) continue;
    // The copy may already have a tracker built from its template node; that one is reused instead
    // of adding a second.
    auto* own = at->gameObject()->GetComponent<DestroyBehaviour>();
    if (!own) own = at->gameObject()->AddComponent<DestroyBehaviour>();
    own->assetPath = tracker->assetPath;
  }
}

// "a//b" gives "a", "", "b" and a trailing slash gives a last empty piece. Empty pieces are then
// looked up as children with an empty name, so a stray slash usually makes the path fail. An empty
// path gives one empty piece.
std::vector<std::string> SplitKeepingEmpty(const std::string& path) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    pieces.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return pieces;
}

// A null object gives an empty list, which lets the callers loop without a check of their own.
std::vector<UIWidget*> Widgets(GameObject* go) {
  return go ? go->GetComponentsInChildren<UIWidget>(true) : std::vector<UIWidget*>{};
}

// Compares the dynamic type, so a class derived from UILabel does not count as a label. The widget
// must not be null.
bool IsExactlyLabel(UIWidget* w) {
  return typeid(*w) == typeid(UILabel);
}

// The path under a template's node for an object below an instance root: the root and the names down.
const nlohmann::json* NodeAt(const nlohmann::json& root, const std::vector<std::string>& names) {
  // The result points into the given document, so the caller has to keep that document alive while
  // using it. No names at all gives the root node; among siblings of the same name the first is
  // taken.
  const nlohmann::json* node = &root;
  for (const std::string& name : names) {
    const nlohmann::json* next = nullptr;
    if (node->contains("children"))
      for (auto& child : node->at("children"))
        if (child.value("name", std::string()) == name) {
          next = &child;
          break;
        }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

}  // namespace

// Looks at direct children only and returns the first with that exact name.
GameObject* UITools::GetChildObject(const std::string& name, GameObject* widget) {
  if (!widget) return nullptr;
  for (size_t i = 0; i < widget->child_count(); ++i)
    if (widget->child_object(i)->name() == name) return widget->child_object(i);
  return nullptr;
}

// Each piece is searched among the children of the object found so far, so the path starts below
// root and does not include root's own name. A null root also ends in the error line.
GameObject* UITools::WalkPath(const std::string& path, GameObject* root) {
  GameObject* current = root;
  for (const std::string& piece : SplitKeepingEmpty(path)) {
    current = GetChildObject(piece, current);
    if (!current) break;
  }
  if (!current) Logger::Error("Cascade Name  \"" + path + "\"  is  an  invalid node path.");
  return current;
}

GameObject* UITools::GetGameObject(const std::string* cascadePath, GameObject* fromRoot) {
  // No path means the starting object itself, returned without a log line even when it is null.
  if (!cascadePath || cascadePath->empty()) return fromRoot;
  return WalkPath(*cascadePath, fromRoot);
}

// A component gives its owner and a scene object gives itself; null or any other kind of engine
// object gives null.
GameObject* UITools::GetGameObject(Object* obj) {
  if (!obj) return nullptr;
  if (auto* c = dynamic_cast<engine::Component*>(obj)) return c->gameObject();
  return dynamic_cast<GameObject*>(obj);
}

std::string UITools::GetGameObjectPath(GameObject* obj, bool includeUIRoot) {
  (void)includeUIRoot;
  if (!obj) return {};
  std::string path = obj->name();
  GameObject* ui_root = IMO::UIRoot();
  GameObject* ui_camera = IMO::guiCamera();
  // The test starts at the parent, so the object's own name is included even when it is the UI
  // root. For a button in a panel directly below the UI root the result is "Panel/Button"; without
  // either stop object among the ancestors it runs to the top of the scene.
  for (GameObject* p = obj->parent_object(); p; p = p->parent_object()) {
    if (p == ui_root || p == ui_camera) break;
    path = p->name() + "/" + path;
  }
  return path;
}

std::vector<engine::ui::UIPanel*> UITools::GetPanelList(GameObject* go) {
  return go ? go->GetComponentsInChildren<engine::ui::UIPanel>(true) : std::vector<engine::ui::UIPanel*>{};
}

void UITools::ShowHide(Object* obj, bool state) {
  if (GameObject* go = GetGameObject(obj)) engine::ui::SetActiveRoutine(go, state);
}

// A null parent is passed on as a null transform and leaves the layer as it was. With a parent,
// this function writes the layer on the moved object only; SetGameObjectLayer is the one that
// walks the children.
GameObject* UITools::SetParentNoReset(Object* parentObj, Object* subObj) {
  GameObject* parent = GetGameObject(parentObj);
  GameObject* sub = GetGameObject(subObj);
  if (!sub) return nullptr;
  sub->transform()->SetParent(parent ? parent->transform() : nullptr, true);
  if (parent) sub->set_layer(parent->layer());
  return sub;
}

GameObject* UITools::SetParent(Object* parentObj, Object* subObj) {
  GameObject* sub = SetParentNoReset(parentObj, subObj);
  if (!sub) return nullptr;
  engine::Transform* t = sub->transform();
  // The reset has to follow the change of parent, because local values are measured against the
  // parent in force.
  t->set_localPosition(Vector3::zero);
  t->set_localRotation(engine::Quaternion::identity);
  t->set_localScale(Vector3::one);
  return sub;
}

void UITools::SetGameObjectName(Object* obj, const std::string& name) {
  // Only a scene object is accepted here; a component is not reduced to its owner and ends in the
  // warning.
  auto* go = dynamic_cast<GameObject*>(obj);
  if (!go) {
    Logger::Warning("[SetGameObjectName]   obj is not GameObject  ");
    return;
  }
  go->set_name(name);
}

GameObject* UITools::CloneGameObject(Object* srcObj, Object* rootObj, const std::string& name) {
  GameObject* src = GetGameObject(srcObj);
  if (!src) return nullptr;
  // A copy is built again from the template node the source came from.
  std::vector<std::string> names;
  GameObject* root = src;
  std::shared_ptr<const nlohmann::json> source;
  // Climbs to the nearest ancestor that has a template source, collecting names on the way.
  // Copying an Icon inside a Row of an instance named Shop stops at Shop with the names "Row",
  // "Icon", which NodeAt then follows down the template. The shared pointer keeps the document
  // alive while node points into it.
  while (root && !(source = engine::Template::SourceOf(root))) {
    names.insert(names.begin(), root->name());
    root = root->parent_object();
  }
  const nlohmann::json* node = source ? NodeAt(*source, names) : nullptr;
  // Lookup uses the objects' current names, so a source renamed or added at run time also ends
  // here unless it is itself an instance root.
  if (!node) {
    Logger::Error("[CloneGameObject] '" + src->name() + "' was not made from a template and cannot be copied");
    return nullptr;
  }
  GameObject* parent = GetGameObject(rootObj);
  // Building from the node means that run-time changes to the source, such as a new text or tint,
  // are not carried over. Without a parent the copy becomes a sibling of the source.
  GameObject* copy = engine::BuildObjectTree(*node, parent ? parent->transform() : src->transform()->parent(), "clone");
  copy->set_name(name);
  // The copy is switched on even when its source or template node is inactive.
  copy->SetActive(true);
  CarryAssetReferences(src, copy);
  // Under a given parent the copy moves to the local origin at scale one and keeps its built
  // rotation. Otherwise it takes the source's world position and rotation and its local scale,
  // which fits because both then have the same parent.
  if (parent) {
    copy->transform()->set_localPosition(Vector3::zero);
    copy->transform()->set_localScale(Vector3::one);
  } else {
    copy->transform()->SetPositionAndRotation(src->transform()->position(), src->transform()->rotation());
    copy->transform()->set_localScale(src->transform()->localScale());
  }
  return copy;
}

void UITools::SetComponentEnable(Object* obj, bool value) {
  auto* c = dynamic_cast<engine::Component*>(obj);
  bool is_collider = dynamic_cast<engine::Collider*>(obj) != nullptr;
  // Transforms and colliders other than box colliders are refused. A null object fails the first
  // test, since dynamic_cast of null gives null, and is reported by the same warning.
  if (c && !dynamic_cast<engine::Transform*>(obj) && (!is_collider || dynamic_cast<engine::BoxCollider*>(obj))) {
    c->set_enabled(value);
    return;
  }
  Logger::Warning(std::string("obj can not  set Enable ") + (value ? "True" : "False"));
}

void UITools::SetGameObjectLayer(Object* obj, int layer) {
  GameObject* go = GetGameObject(obj);
  if (!go) {
    Logger::Warning("SetGameObjectLayer go is null, layer = " + std::to_string(layer));
    return;
  }
  // An explicit stack replaces recursion, so a deep tree does not use up the call stack. The
  // visiting order is of no importance because every object gets the same layer.
  std::vector<GameObject*> stack{go};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->set_layer(layer);
    for (size_t i = 0; i < g->child_count(); ++i) stack.push_back(g->child_object(i));
  }
}

void UITools::SetGameObjectLayer(Object* obj, const std::string& layer) {
  int number = engine::LayerMask::NameToLayer(layer);
  // An unknown name must stop here, or a negative number would be written to the whole tree.
  if (number < 0) {
    Logger::Warning("SetGameObjectLayer: no layer named \"" + layer + "\"; the layers are unchanged");
    return;
  }
  SetGameObjectLayer(obj, number);
}

void UITools::SetAlphaVal(Object* root, float alpha) {
  for (UIWidget* w : Widgets(GetGameObject(root))) w->set_alpha(alpha);
}

void UITools::SetWidgetDepth(Object* obj, int depth) {
  GameObject* go = GetGameObject(obj);
  // Takes the first widget on the object itself, not on its children, and sets an absolute depth;
  // AddNGUIDepth shifts the whole tree instead.
  auto* w = go ? go->GetComponent<UIWidget>() : nullptr;
  if (!w) {
    Logger::Warning("[UITools.SetWidgetDepth]The obj has not UIWidget Component!!");
    return;
  }
  w->set_depth(depth);
}

void UITools::AddNGUIDepth(GameObject* obj, int value) {
  if (!obj) {
    Logger::Warning("UITools.AddNGUIDepth object is null");
    return;
  }
  // Adding one value to each widget keeps their order relative to one another; a negative value
  // moves them back.
  for (UIWidget* w : Widgets(obj)) w->set_depth(w->depth() + value);
}

int UITools::ChangePanelDepth(GameObject* go, int depth) {
  // The maximum starts at 0, so the result is never negative: panels at -5 and -3 shifted by 1 end
  // at -4 and -2, and 0 is returned. No panels also gives 0.
  int best = 0;
  for (engine::ui::UIPanel* p : GetPanelList(go)) {
    p->set_depth(p->depth() + depth);
    best = std::max(best, p->depth());
  }
  return best;
}

void UITools::SetUIWidgetSize(GameObject* obj, int width, int height) {
  if (!obj) return;
  // Resizes the widgets on this object only; its children keep their size.
  for (UIWidget* w : obj->GetComponents<UIWidget>()) w->SetDimensions(width, height);
}

void UITools::SetRootGrey(Object* root) {
  for (UIWidget* w : Widgets(GetGameObject(root))) {
    engine::Color c = w->color();
    if (IsExactlyLabel(w)) {
      auto* l = static_cast<UILabel*>(w);
      l->set_effectStyle(UILabel::Effect::None);
      l->set_applyGradient(false);
      // The luma weights add up to 1, so white stays white: a label of (1, 0.5, 0) becomes about
      // 0.59 in all three channels. Alpha is kept.
      float g = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
      w->set_color({g, g, g, c.a});
    } else {
      // The tint is replaced outright, apart from alpha, and is not stored anywhere.
      w->set_color({0, 0, 1, c.a});
    }
  }
}

void UITools::SetRootNorFromGrey(Object* root) {
  // Labels are left as they are; the other widgets become white with their current alpha, whatever
  // tint they had before SetRootGrey.
  for (UIWidget* w : Widgets(GetGameObject(root)))
    if (!IsExactlyLabel(w)) w->set_color({1, 1, 1, w->color().a});
}

void UITools::SetRootDark(Object* root) {
  for (UIWidget* w : Widgets(GetGameObject(root))) {
    engine::Color c = w->color();
    if (IsExactlyLabel(w)) {
      auto* l = static_cast<UILabel*>(w);
      engine::Color e = l->effectColor();
      // Only the effect's alpha is cleared. Its colour stays in place so that SetRootNormal can
      // show it again by setting alpha to 1.
      l->set_effectColor({e.r, e.g, e.b, 0});
      l->set_applyGradient(false);
    }
    // The factor applies to the current colour, so repeated calls add up: 1 becomes 0.6 and then
    // 0.36. Each call needs its own SetRootNormal.
    w->set_color({0.6f * c.r, 0.6f * c.g, 0.6f * c.b, c.a});
  }
}

void UITools::SetRootNormal(Object* root) {
  for (UIWidget* w : Widgets(GetGameObject(root))) {
    engine::Color c = w->color();
    if (IsExactlyLabel(w)) {
      auto* l = static_cast<UILabel*>(w);
      engine::Color e = l->effectColor();
      l->set_effectColor({e.r, e.g, e.b, 1});
      l->set_applyGradient(true);
    }
    // Dividing by 0.6 reverses SetRootDark: 0.5 was darkened to 0.3 and comes back as 0.5. The cap
    // matters for colours that were not darkened, where 0.8 would otherwise become about 1.33.
    w->set_color({std::min(c.r / 0.6f, 1.0f), std::min(c.g / 0.6f, 1.0f), std::min(c.b / 0.6f, 1.0f), c.a});
  }
}

void UITools::SetRootDarkFixed(Object* root) {
  // The tween's target is a fixed colour, not a factor, so repeated calls do not darken further.
  // It is started on this object alone, without a loop over child widgets.
  if (GameObject* go = GetGameObject(root)) engine::ui::TweenColor::Begin(go, 1, {0.6f, 0.6f, 0.6f, 1});
}

void UITools::SetRootNorFixed(Object* root) {
  if (GameObject* go = GetGameObject(root)) engine::ui::TweenColor::Begin(go, 1, {1, 1, 1, 1});
}

void UITools::SetPosition2(GameObject* obj, float x, float y) {
  // World position; z is set to 0, not kept.
  if (obj) obj->transform()->set_position({x, y, 0});
}
void UITools::SetPosition(GameObject* obj, float x, float y, float z) {
  if (obj) obj->transform()->set_position({x, y, z});
}
void UITools::SetPositionByObject(GameObject* obj, GameObject* to) {
  if (obj && to) obj->transform()->set_position(to->transform()->position());
}
void UITools::SetLocalPosition2(GameObject* obj, float x, float y) {
  if (obj) obj->transform()->set_localPosition({x, y, 0});
}
void UITools::SetLocalPosition(GameObject* obj, float x, float y, float z) {
  if (obj) obj->transform()->set_localPosition({x, y, z});
}
void UITools::SetLocalPositionByObject(GameObject* obj, GameObject* to) {
  // Copies the local numbers, so the two objects end up in the same place only when their parents'
  // transforms agree. SetPositionByObject copies the world position instead.
  if (obj && to) obj->transform()->set_localPosition(to->transform()->localPosition());
}
void UITools::SetScale2(GameObject* obj, float x, float y) {
  // The z scale is 1 because 0 would flatten the object along that axis.
  if (obj) obj->transform()->set_localScale({x, y, 1});
}
void UITools::SetScale(GameObject* obj, float x, float y, float z) {
  if (obj) obj->transform()->set_localScale({x, y, z});
}
void UITools::SetScaleByObject(GameObject* obj, GameObject* to) {
  if (obj && to) obj->transform()->set_localScale(to->transform()->localScale());
}
void UITools::SetRotation3(GameObject* obj, float x, float y, float z) {
  // The three values are Euler angles and the rotation is relative to the parent; SetRotation
  // takes the four quaternion components directly.
  if (obj) obj->transform()->set_localRotation(engine::Quaternion::Euler(x, y, z));
}
void UITools::SetRotation(GameObject* obj, float x, float y, float z, float w) {
  if (obj) obj->transform()->set_localRotation(engine::Quaternion(x, y, z, w));
}

void UITools::SetSortingOrder(GameObject* obj, int order) {
  // The conditional keeps GetComponent from being called on a null object; without a mesh renderer
  // nothing happens.
  if (auto* r = obj ? obj->GetComponent<engine::MeshRenderer>() : nullptr) r->sortingOrder = order;
}
void UITools::SetMeshRenderQueue(GameObject* obj, int renderQ) {
  if (auto* r = obj ? obj->GetComponent<engine::MeshRenderer>() : nullptr)
    if (auto m = r->material()) m->set_renderQueue(renderQ);
}
void UITools::SetMeshRenderQueues(GameObject* obj, int renderQ) {
  // Goes through all of the renderer's materials and skips empty slots, where SetMeshRenderQueue
  // changes only the one that material() returns.
  if (auto* r = obj ? obj->GetComponent<engine::MeshRenderer>() : nullptr)
    for (auto& m : r->materials())
      if (m) m->set_renderQueue(renderQ);
}
void UITools::SetParticleStartColor(engine::ParticleSystem* ps, float r, float g, float b, float a) {
  if (ps) ps->main.startColor = {r, g, b, a};
}

namespace {
// The member name serves only to tell in the warning which helper was called. A null object, a
// missing skeleton and a missing state all give the same warning and null, so callers need just
// one check.
engine::AnimationState* StateOf(GameObject* obj, const char* member) {
  auto* anim = obj ? obj->GetComponent<engine::SkeletonAnimation>() : nullptr;
  if (!anim || !anim->state()) {
    Logger::Warning(std::string("[UITools.") + member + "] the object has no skeletal animation state");
    return nullptr;
  }
  return anim->state();
}
}  // namespace

std::shared_ptr<engine::TrackEntry> UITools::PlaySpineAnim(GameObject* obj, int trackIndex, const std::string& animationName,
                                                           bool loop) {
  engine::AnimationState* state = StateOf(obj, "PlaySpineAnim");
  // Setting replaces what the track is playing, while AddSpineAnim queues behind it. The returned
  // entry is null when there is no state.
  return state ? state->SetAnimation(trackIndex, animationName, loop) : nullptr;
}

std::shared_ptr<engine::TrackEntry> UITools::AddSpineAnim(GameObject* obj, int trackIndex, const std::string& animName, bool loop,
                                                          float delay) {
  engine::AnimationState* state = StateOf(obj, "AddSpineAnim");
  return state ? state->AddAnimation(trackIndex, animName, loop, delay) : nullptr;
}

void UITools::StopSpineAnim(GameObject* obj, int trackIndex, float mixDuration) {
  // An empty animation is mixed in over mixDuration, so the pose fades out instead of stopping at
  // the current frame.
  if (engine::AnimationState* state = StateOf(obj, "StopSpineAnim")) state->SetEmptyAnimation(trackIndex, mixDuration);
}

float UITools::SpineAnimTime(const std::shared_ptr<engine::TrackEntry>& entry) {
  if (!entry) {
    Logger::Warning("[UITools.SpineAnimTime] the track entry is null");
    return 0;
  }
  // This is the end time within the animation; no playback speed is taken into account.
  return entry->AnimationEnd;
}

std::string UITools::GetSpineAnimName(GameObject* obj) {
  auto* anim = obj ? obj->GetComponent<engine::SkeletonAnimation>() : nullptr;
  // Without a skeleton component the name is empty, and unlike the playing helpers this one logs
  // nothing.
  return anim ? anim->AnimationName() : std::string();
}

}  // namespace tabla
