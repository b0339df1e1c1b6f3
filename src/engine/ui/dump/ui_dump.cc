/*
 * Turns the live UI into one JSON object. DumpUI walks the panels' draw calls first and numbers
 * them, then Dumper::Node walks the object tree and refers to those numbers, so the two passes
 * cannot be swapped. Screen rectangles are projected through the camera that CameraFor picks for
 * an object's layer. Numbers held as floats go through FloatValue, which keeps the text short and
 * stable, and paths are built by ObjectPath and resolved again by FindByPath.
 */
#include "engine/ui/dump/ui_dump.h"

#include <charconv>
#include <cstdlib>
#include <map>

#include "engine/assets/texture.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/panel/ui_panel.h"
#include "engine/ui/panel/ui_root.h"
#include "engine/ui/scroll/ui_scroll_view.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/tween/ui_tweener.h"
#include "engine/ui/widgets/ui_button.h"
#include "engine/ui/widgets/ui_input.h"
#include "engine/ui/widgets/ui_slider.h"

namespace engine::ui {
namespace {

using json = nlohmann::json;

json Vec(Vector2 v) {
  return json::array({FloatValue(v.x), FloatValue(v.y)});
}
json Vec(const Vector3& v) {
  return json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z)});
}
json Vec(const Vector4& v) {
  return json::array({FloatValue(v.x), FloatValue(v.y), FloatValue(v.z), FloatValue(v.w)});
}
json Col(const Color& c) {
  return json::array({FloatValue(c.r), FloatValue(c.g), FloatValue(c.b), FloatValue(c.a)});
}

// Indexed by the value of UIWidget::Pivot, so the order must match that enum.
const char* kPivots[] = {"TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};

// Prefers the camera that receives UI events for the layer. Failing that, it takes the first
// camera that sees the layer, so objects outside the event cameras still get a screen rectangle;
// null when no camera does.
Camera* CameraFor(const GameObject* go) {
  if (UICamera* ui = UICamera::FindCameraForLayer(go->layer())) return ui->cachedCamera();
  for (Camera* c : Camera::allCameras())
    if (c->Sees(go->layer())) return c;
  return nullptr;
}

// Projects the four corners and folds them into their bounding box, so a rotated widget reports
// the upright rectangle around it. Without a camera the result is JSON null.
json ScreenRect(Camera* camera, const std::array<Vector3, 4>& corners) {
  if (!camera) return nullptr;
  // Starts inverted, so the first corner replaces all four limits.
  Vector4 r{1e30f, 1e30f, -1e30f, -1e30f};
  for (auto& c : corners) {
    Vector3 s = camera->WorldToScreenPoint(c);
    r.x = std::min(r.x, s.x), r.y = std::min(r.y, s.y), r.z = std::max(r.z, s.x), r.w = std::max(r.w, s.y);
  }
  return Vec(r);
}

std::string TextureName(const std::shared_ptr<Object>& t) {
  return t ? t->name() : std::string();
}

// Collects the nodes of one dump. dc_index has to be complete before Node runs, since a widget
// whose draw call is not in it is written with a null "drawCall".
struct Dumper {
  const DumpOptions& options;
  std::map<const UIDrawCall*, int> dc_index;
  json nodes = json::array();

  // Appends the object before it recurses into its children, which gives the pre-order list. The
  // path is passed down and extended rather than rebuilt, so with a subtree dump it starts with
  // the path that was asked for.
  void Node(GameObject* go, const std::string& path) {
    json n;
    n["path"] = path;
    n["active"] = json::array({go->activeSelf(), go->activeInHierarchy()});
    n["layer"] = go->layer();
    json kinds = json::array();
    for (auto& c : go->components()) kinds.push_back(std::string(c->type_name()));
    n["components"] = kinds;
    Camera* camera = CameraFor(go);
    if (auto* w = go->GetComponent<UIWidget>()) {
      n["depth"] = w->depth();
      n["color"] = Col(w->drawingColor());
      n["size"] = json::array({w->width(), w->height()});
      n["pivot"] = kPivots[static_cast<int>(w->pivot())];
      auto corners = w->worldCorners();
      n["screenRect"] = ScreenRect(camera, corners);
      json wc = json::array();
      for (auto& c : corners) wc.push_back(Vec(c));
      n["worldCorners"] = wc;
      n["visible"] = w->isVisible();
      auto it = dc_index.find(w->drawCall());
      n["drawCall"] = it == dc_index.end() ? json(nullptr) : json(it->second);
      if (w->isGray()) n["isGray"] = true;
      if (auto* label = dynamic_cast<UILabel*>(w)) n["text"] = label->text();
      if (auto* sprite = dynamic_cast<UISprite*>(w)) {
        n["atlas"] = sprite->atlas() ? sprite->atlas()->name() : std::string();
        n["sprite"] = sprite->spriteName();
        // The type is written only when it is not Simple, and the fill amount only for Filled, so
        // a missing key means the default.
        if (sprite->type() != UIBasicSprite::Type::Simple) n["type"] = static_cast<int>(sprite->type());
        if (sprite->type() == UIBasicSprite::Type::Filled) n["fillAmount"] = FloatValue(sprite->fillAmount());
      }
    }
    Vector4 rect;
    // The rectangle is filled in only when the call returns true, hence no initial value. It comes
    // from the same candidate list the hit test uses, so disabled colliders and inactive objects
    // have no "collider" key.
    if (UICamera::ColliderScreenRect(go, rect)) n["collider"] = Vec(rect);
    if (auto* p = go->GetComponent<UIPanel>()) {
      n["panel"] = {{"depth", p->depth()},
                    {"clipping", static_cast<int>(p->clipping())},
                    {"clipRegion", Vec(p->finalClipRegion())},
                    {"clipOffset", Vec(p->clipOffset())},
                    {"clipSoftness", Vec(p->clipSoftness())},
                    {"renderQueue", static_cast<int>(p->renderQueue)},
                    {"startingRenderQueue", p->startingRenderQueue}};
      // On an object with both a widget and a panel this replaces the widget's rectangle.
      n["screenRect"] = ScreenRect(camera, p->worldCorners());
    }
    if (auto* sv = go->GetComponent<UIScrollView>()) {
      n["scrollView"] = {{"sprState", static_cast<int>(sv->sprState)},
                         {"momentum", Vec(sv->currentMomentum())},
                         {"position", Vec(go->transform()->localPosition())},
                         {"target", Vec(sv->target)},
                         {"contentToDirection", static_cast<int>(sv->mContentToDirection)},
                         {"shouldMove", sv->shouldMove()}};
    }
    if (auto* t = go->GetComponent<UIToggle>()) n["toggle"] = t->value();
    // An object with a slider writes "slider" alone; "progress" is for bars without one.
    if (auto* s = go->GetComponent<UISlider>()) n["slider"] = FloatValue(s->value());
    else if (auto* pb = go->GetComponent<UIProgressBar>()) n["progress"] = FloatValue(pb->value());
    if (auto* in = go->GetComponent<UIInput>())
      n["input"] = {{"value", in->value()}, {"selected", in->isSelected()}, {"open", in->isOpen()}};
    json tweens = json::object();
    // Keyed by type name, so of two tweens of the same type on one object the later one's factor
    // remains.
    for (UITweener* tw : go->GetComponents<UITweener>()) tweens[std::string(tw->type_name())] = FloatValue(tw->tweenFactor());
    if (!tweens.empty()) n["tween"] = tweens;
    // n is moved from here, so every key must be set before this line.
    nodes.push_back(std::move(n));
    for (size_t i = 0; i < go->child_count(); ++i) {
      GameObject* child = go->child_object(i);
      Node(child, path + "/" + child->name());
    }
  }
};

}  // namespace

// Goes through the shortest text of the float instead of widening it: 0.1f widened to double would
// print as 0.10000000149011612, while its text "0.1" parsed again gives 0.1. A whole value such as
// 100 is written as the integer 100. NaN and infinity become null, as JSON has no form for them.
json FloatValue(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return v;
  *end = 0;
  double d = std::strtod(buf, nullptr);
  if (d == static_cast<double>(static_cast<long long>(d)) && std::fabs(d) < 1e15) return static_cast<long long>(d);
  return d;
}

// Climbs through the parents and puts each name in front, up to the top-level object.
std::string ObjectPath(const GameObject* go) {
  std::string path = go->name();
  for (const GameObject* p = go->parent_object(); p; p = p->parent_object()) path = p->name() + "/" + path;
  return path;
}

// "UIRoot/Panel/Button" splits into the head "UIRoot", matched against the top-level objects, and
// the rest "Panel/Button", looked up below it. When several top-level objects share the head name,
// the next one is tried if the rest is not found under the first.
GameObject* FindByPath(const std::string& path) {
  World* world = World::Current();
  if (!world || path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (GameObject* root : world->roots()) {
    if (root->name() != head) continue;
    if (slash == std::string::npos) return root;
    if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
  }
  return nullptr;
}

// Works without a current world too: frame and time are then 0 and no nodes are listed unless a
// path is given, which also finds nothing.
json DumpUI(const DumpOptions& options) {
  json out;
  World* world = World::Current();
  out["frame"] = world ? world->frame_time().frame_count : 0;
  out["time"] = FloatValue(world ? static_cast<float>(world->frame_time().time) : 0);
  out["screen"] = json::array({Screen::width(), Screen::height()});
  Dumper d{options, {}, json::array()};
  json calls = json::array();
  int index = 0;
  for (UIPanel* p : UIPanel::list()) {
    for (auto& dc : p->drawCalls()) {
      // The counter runs on across panels, so the number equals the entry's position in
      // "drawCalls".
      d.dc_index[dc.get()] = index++;
      json c;
      c["panel"] = ObjectPath(p->gameObject());
      c["queue"] = dc->renderQueue();
      c["material"] = dc->baseMaterial() ? dc->baseMaterial()->name() : std::string();
      Shader* shader = dc->dynamicMaterial()->shader();
      c["shader"] = shader ? shader->name() : std::string();
      c["texture"] = TextureName(dc->mainTexture());
      c["modifyClipLv"] = dc->modifyClipLv;
      json levels = json::array();
      for (auto& l : dc->clipLevels()) levels.push_back({{"range", Vec(l.range)}, {"args", Vec(l.args)}});
      c["clipLevels"] = levels;
      c["legacyClip"] = dc->legacyClip();
      json widgets = json::array();
      for (UIWidget* w : dc->widgets())
        if (w) widgets.push_back(ObjectPath(w->gameObject()));
      c["widgets"] = widgets;
      if (options.geometry) {
        UIGeometry g = dc->PanelGeometry();
        json verts = json::array(), uvs = json::array(), cols = json::array();
        for (auto& v : g.verts) verts.push_back(Vec(v));
        for (auto& uv : g.uvs) uvs.push_back(Vec(uv));
        for (auto& col : g.cols) cols.push_back(Col(col));
        c["vertices"] = verts;
        c["uvs"] = uvs;
        c["colors"] = cols;
      }
      calls.push_back(std::move(c));
    }
  }
  // A path limits the nodes only; the draw calls still cover every panel. A path that matches
  // nothing leaves "nodes" empty.
  if (!options.path.empty()) {
    if (GameObject* go = FindByPath(options.path)) d.Node(go, options.path);
  } else if (world) {
    for (UIRoot* root : UIRoot::list()) d.Node(root->gameObject(), ObjectPath(root->gameObject()));
  }
  out["nodes"] = std::move(d.nodes);
  out["drawCalls"] = std::move(calls);
  return out;
}

}  // namespace engine::ui
