/*
 * Turns queued input events into callbacks on scene objects. The Queue functions stamp events with
 * a frame; ProcessInput takes the due ones in order and hands them to HandlePress, HandleMove and
 * HandleRelease, which raycast, update the single shared currentTouch and notify the objects
 * involved. Raycast picks the topmost box collider from a candidate list cached by frame and
 * generation. Handlers may move or hide objects, so the generation is raised before each handled
 * event and again at the end. Selection, hover and tooltip state live in one static InputState
 * shared by all cameras.
 */
#include "engine/ui/input/ui_camera.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/core/ui_widget.h"
#include "engine/ui/panel/ui_panel.h"

namespace engine::ui {

// The one pointer the toolkit tracks, for mouse and touch alike; press, move and release must
// arrive in that order for its drag state to make sense.
UICamera::MouseOrTouch UICamera::currentTouch;
Vector2 UICamera::lastEventPosition;
float UICamera::dragThreshold = 40;
bool UICamera::ignoreAllEvents = false;
Delegate<void(GameObject*, bool)> UICamera::onPress;
Delegate<void(GameObject*)> UICamera::onClick;
Delegate<void(GameObject*)> UICamera::onDragStart;
Delegate<void(GameObject*)> UICamera::onDragEnd;
Delegate<void()> UICamera::onScreenResize;

namespace {

enum class EventKind { Press, Move, Release, Scroll, Key, Text };
struct QueuedEvent {
  EventKind kind;
  Vector2 pos;
  float delta = 0;
  int key = 0;
  std::string text;
  // The first frame in which the event may be handled.
  int frame = 0;
};

struct InputState {
  std::deque<QueuedEvent> queue;
  Handle<GameObject> selected, hovered;
  Handle<Camera> current_camera;
  // The Now() value when the hover began or the tooltip was last hidden by movement; the tooltip
  // delay counts from it.
  double hover_since = 0;
  bool tooltip_shown = false;
  int resize_listener = 0;
};

InputState& State() {
  static InputState state;
  return state;
}

int CurrentFrame() {
  World* w = World::Current();
  return w ? w->frame_time().frame_count : 0;
}

double Now() {
  World* w = World::Current();
  return w ? w->Realtime() : 0;
}

// Hover and tooltips exist only in this mode, since they need a pointer that moves without being
// pressed.
bool MouseMode() {
  return Application::platform() == Platform::Desktop;
}

// One collider projected to the screen, with the keys that rank it against others under the same
// point. The quad lists the corners round the edge, which InsideQuad depends on.
struct Candidate {
  Handle<GameObject> object;  // the cache may outlive an object destroyed at the end of a frame
  Handle<Camera> camera;
  Vector2 quad[4];
  bool axis_aligned;
  Vector4 rect;  // x0, y0, x1, y1 (the collider's bounds inside the clip rects)
  Vector4 clip;  // the clip rects' intersection
  int panel_depth, widget_depth, order;
  float z;
};

// The list is valid for one pair of frame and generation; the initial -1 values force the first
// build.
struct HitCache {
  int frame = -1;
  int generation = -1;
  std::vector<Candidate> candidates;
  std::vector<Vector4> rects;  // each candidate's rectangle inside its clip rectangles, for the scan
};
int hit_generation = 0;

HitCache& Cache() {
  static HitCache cache;
  return cache;
}

// Returns the upright bounds of four projected corners and, when asked, the corners themselves in
// the same order.
Vector4 ScreenBounds(Camera* camera, const std::array<Vector3, 4>& world, Vector2* quad) {
  Vector4 r{1e30f, 1e30f, -1e30f, -1e30f};
  for (int i = 0; i < 4; ++i) {
    Vector3 s = camera->WorldToScreenPoint(world[static_cast<size_t>(i)]);
    if (quad) quad[i] = {s.x, s.y};
    r.x = std::min(r.x, s.x), r.y = std::min(r.y, s.y), r.z = std::max(r.z, s.x), r.w = std::max(r.w, s.y);
  }
  return r;
}

// Uses the object's own widget, or else the lowest depth among the widgets below it: children at 5
// and 8 give 5. Without any widget the result is INT_MIN, which ranks the collider behind those
// with widgets in the same panel.
int WidgetDepthOf(GameObject* go) {
  if (auto* w = go->GetComponent<UIWidget>()) return w->depth();
  int best = INT_MAX;
  for (UIWidget* w : go->GetComponentsInChildren<UIWidget>()) best = std::min(best, w->depth());
  return best == INT_MAX ? INT_MIN : best;
}

// Fails when no event camera covers the object's layer, so such colliders never take part in hit
// tests.
bool BuildCandidate(BoxCollider* box, int order, Candidate& c) {
  GameObject* go = box->gameObject();
  UICamera* ui = UICamera::FindCameraForLayer(go->layer());
  if (!ui) return false;
  Camera* camera = ui->cachedCamera();
  if (!camera) return false;
  Transform* t = go->transform();
  Vector3 lo = box->center - box->size * 0.5f, hi = box->center + box->size * 0.5f;
  // The box is flattened to the rectangle at its centre depth, with corners going round the edge.
  std::array<Vector3, 4> world = {t->TransformPoint({lo.x, lo.y, box->center.z}), t->TransformPoint({lo.x, hi.y, box->center.z}),
                                  t->TransformPoint({hi.x, hi.y, box->center.z}), t->TransformPoint({hi.x, lo.y, box->center.z})};
  c.object = Handle<GameObject>(go);
  c.camera = Handle<Camera>(camera);
  c.rect = ScreenBounds(camera, world, c.quad);
  // Compares the left edge's x and the top edge's y. A box turned by 90 degrees does not pass, and
  // is then tested by InsideQuad with the same outcome.
  c.axis_aligned = std::fabs(c.quad[0].x - c.quad[1].x) < 0.01f && std::fabs(c.quad[1].y - c.quad[2].y) < 0.01f;
  // Begins unbounded and shrinks with each clipping panel on the way up: x ranges 0 to 200 and 50
  // to 300 leave 50 to 200.
  c.clip = {-1e30f, -1e30f, 1e30f, 1e30f};
  UIPanel* panel = go->GetComponentInParent<UIPanel>();
  for (UIPanel* p = panel; p; p = p->parentPanel()) {
    if (!p->hasClipping()) continue;
    Vector4 r = ScreenBounds(camera, p->worldCorners(), nullptr);
    c.clip = {std::max(c.clip.x, r.x), std::max(c.clip.y, r.y), std::min(c.clip.z, r.z), std::min(c.clip.w, r.w)};
  }
  // A collider outside any panel ranks below those in panels.
  c.panel_depth = panel ? panel->depth() : INT_MIN;
  c.widget_depth = WidgetDepthOf(go);
  c.order = order;
  c.z = camera->WorldToScreenPoint(t->TransformPoint(box->center)).z;
  return true;
}

// Walks the active hierarchy in pre-order. The counter rises for every active object, with or
// without a collider, so children and later siblings get a higher order and win ties in Raycast.
// An inactive object hides its whole subtree.
void Collect(GameObject* go, int& order, std::vector<Candidate>& out) {
  if (!go->activeInHierarchy()) return;
  for (auto& comp : go->components()) {
    auto* box = dynamic_cast<BoxCollider*>(comp.get());
    if (!box || !box->enabled()) continue;
    Candidate c{};
    if (BuildCandidate(box, order, c)) out.push_back(c);
    // Only the first enabled box of an object counts, even if no candidate could be built from it.
    break;
  }
  ++order;
  for (size_t i = 0; i < go->child_count(); ++i) Collect(go->child_object(i), order, out);
}

// Rebuilds the list when the frame or the generation has changed. The reference points into the
// cache, so its contents change with the next rebuild.
const std::vector<Candidate>& Candidates() {
  HitCache& cache = Cache();
  int frame = CurrentFrame();
  if (cache.frame == frame && cache.generation == hit_generation) return cache.candidates;
  cache.frame = frame;
  cache.generation = hit_generation;
  cache.candidates.clear();
  World* world = World::Current();
  if (!world) return cache.candidates;
  int order = 0;
  std::vector<GameObject*> roots = world->roots();
  for (GameObject* root : roots) Collect(root, order, cache.candidates);
  cache.rects.clear();
  // Filled in the order of the candidates, so one index serves both lists and the scan can reject
  // most points on the rectangle alone.
  for (const Candidate& c : cache.candidates)
    cache.rects.push_back({std::max(c.rect.x, c.clip.x), std::max(c.rect.y, c.clip.y), std::min(c.rect.z, c.clip.z),
                           std::min(c.rect.w, c.clip.w)});
  return cache.candidates;
}

// The cross product tells on which side of each edge the point lies, and inside a convex quad the
// side is the same for all four. The first edge sets the expected sign, so either winding works.
// For corners (0,0), (0,10), (10,10), (10,0), the point (5,5) gives -50 four times, while (15,5)
// gives +50 at the third edge and fails. The small tolerance accepts points on an edge.
bool InsideQuad(const Vector2* q, Vector2 p) {
  bool sign = false;
  for (int i = 0; i < 4; ++i) {
    Vector2 a = q[i], b = q[(i + 1) % 4];
    float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (i == 0) sign = cross >= 0;
    else if ((cross >= 0) != sign && std::fabs(cross) > 1e-6f) return false;
  }
  return true;
}

// The touch moved to `pos`: its delta and positions.
UICamera::MouseOrTouch& MoveTouch(Vector2 pos) {
  UICamera::MouseOrTouch& t = UICamera::currentTouch;
  // The delta needs the old position, so it is taken before pos is overwritten.
  t.delta = pos - t.pos;
  t.lastPos = t.pos;
  t.pos = pos;
  UICamera::lastEventPosition = pos;
  return t;
}

// Makes the next Candidates() call rebuild even within the same frame.
void Invalidate() {
  ++hit_generation;
}

}  // namespace

Camera* UICamera::cachedCamera() const {
  return gameObject()->GetComponent<Camera>();
}

bool UICamera::isDragging() {
  return currentTouch.dragStarted && currentTouch.dragged;
}

GameObject* UICamera::selectedObject() {
  return State().selected.get();
}

// The new selection is stored before anyone is notified, so handlers already read it. Setting the
// current object again does nothing.
void UICamera::set_selectedObject(GameObject* go) {
  InputState& s = State();
  GameObject* old = s.selected.get();
  if (old == go) return;
  s.selected = Handle<GameObject>(go);
  if (old) Notify(old, [](UIEventHandler& h) { h.OnSelect(false); });
  // The OnSelect(false) handler may have selected something else; the check keeps a stale
  // OnSelect(true) from being sent.
  if (go && s.selected.get() == go) Notify(go, [](UIEventHandler& h) { h.OnSelect(true); });
}

GameObject* UICamera::hoveredObject() {
  return State().hovered.get();
}

// The camera hit by the latest press, or the first UI camera when that press hit nothing or the
// camera is gone.
Camera* UICamera::currentCamera() {
  if (Camera* c = State().current_camera.get()) return c;
  UICamera* ui = first();
  return ui ? ui->cachedCamera() : nullptr;
}

// Of the active cameras that both see the layer and accept its events, the one with the greatest
// depth wins; on equal depth the first found stays. The mask has one bit per layer, so layer 5
// tests the value 32.
UICamera* UICamera::FindCameraForLayer(int layer) {
  World* world = World::Current();
  if (!world) return nullptr;
  UICamera* best = nullptr;
  float best_depth = -1e30f;
  for (UICamera* ui : world->FindObjectsOfType<UICamera>()) {
    Camera* camera = ui->cachedCamera();
    if (!camera || !camera->isActiveAndEnabled() || !camera->Sees(layer)) continue;
    if ((ui->eventReceiverMask & (1 << layer)) == 0) continue;
    if (!best || camera->depth > best_depth) best = ui, best_depth = camera->depth;
  }
  return best;
}

UICamera* UICamera::first() {
  World* world = World::Current();
  if (!world) return nullptr;
  auto cameras = world->FindObjectsOfType<UICamera>();
  return cameras.empty() ? nullptr : cameras.front();
}

bool UICamera::Raycast(Vector2 screen, Hit& hit) {
  const Candidate* best = nullptr;
  const std::vector<Candidate>& candidates = Candidates();
  const std::vector<Vector4>& rects = Cache().rects;
  for (size_t i = 0; i < rects.size(); ++i) {
    const Vector4& r = rects[i];
    // A collider clipped away entirely has an inverted rectangle and matches no point: 0 to 50
    // clipped to 80 to 200 gives x0 = 80 and x1 = 50.
    if (screen.x < r.x || screen.x > r.z || screen.y < r.y || screen.y > r.w) continue;
    const Candidate& c = candidates[i];
    if (!c.object || !c.camera) continue;
    if (!c.axis_aligned && !InsideQuad(c.quad, screen)) continue;
    // Panel depth decides first, then widget depth, then hierarchy order. A widget at depth 1 in a
    // panel at depth 3 therefore beats one at depth 99 in a panel at depth 2.
    if (!best || c.panel_depth > best->panel_depth ||
        (c.panel_depth == best->panel_depth &&
         (c.widget_depth > best->widget_depth || (c.widget_depth == best->widget_depth && c.order > best->order))))
      best = &c;
  }
  if (!best) {
    hit = {};
    return false;
  }
  hit.object = best->object.get();
  hit.camera = best->camera.get();
  // The world point lies at the depth of the collider's centre, not on its exact surface.
  hit.world = hit.camera->ScreenToWorldPoint({screen.x, screen.y, best->z});
  return true;
}

// Returns true for any collider in the candidate list, including one clipped away, whose rectangle
// is then inverted.
bool UICamera::ColliderScreenRect(GameObject* go, Vector4& out) {
  for (const Candidate& c : Candidates()) {
    if (c.object.get() != go || !go) continue;
    out = {std::max(c.rect.x, c.clip.x), std::max(c.rect.y, c.clip.y), std::min(c.rect.z, c.clip.z),
           std::min(c.rect.w, c.clip.w)};
    return true;
  }
  return false;
}

bool UICamera::ColliderCenterOnScreen(GameObject* go, Vector2& out) {
  Vector4 r;
  if (!ColliderScreenRect(go, r)) return false;
  out = {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
  return true;
}

// Returns an empty string when the click was queued, else the reason it was not. Whether the
// object is covered is checked now, not when the events run.
std::string UICamera::QueueClick(GameObject* go, Vector2* where) {
  if (!go) return "missing";
  if (!go->activeInHierarchy()) return "inactive";
  Vector2 centre;
  if (!ColliderCenterOnScreen(go, centre)) return "no collider";
  Hit hit;
  Raycast(centre, hit);
  if (hit.object != go) {
    if (!hit.object) return "nothing at the collider's centre";
    std::string path = hit.object->name();
    for (GameObject* p = hit.object->parent_object(); p; p = p->parent_object()) path = p->name() + "/" + path;
    return "covered by " + path;
  }
  // Press and release fall in different frames, so the UI gets an update between them.
  QueuePress(centre, 1);
  QueueRelease(centre, 2);
  if (where) *where = centre;
  return {};
}

// Events join the end of the queue and are not sorted by frame. ProcessInput looks only at the
// front, so a move due in 1 frame queued after a press due in 5 waits for that press.
void UICamera::QueuePress(Vector2 screen, int frames_later) {
  State().queue.push_back({EventKind::Press, screen, 0, 0, {}, CurrentFrame() + frames_later});
}
void UICamera::QueueMove(Vector2 screen, int frames_later) {
  State().queue.push_back({EventKind::Move, screen, 0, 0, {}, CurrentFrame() + frames_later});
}
void UICamera::QueueRelease(Vector2 screen, int frames_later) {
  State().queue.push_back({EventKind::Release, screen, 0, 0, {}, CurrentFrame() + frames_later});
}
void UICamera::QueueScroll(Vector2 screen, float delta, int frames_later) {
  State().queue.push_back({EventKind::Scroll, screen, delta, 0, {}, CurrentFrame() + frames_later});
}
void UICamera::QueueKey(int key, int frames_later) {
  State().queue.push_back({EventKind::Key, {}, 0, key, {}, CurrentFrame() + frames_later});
}
void UICamera::QueueText(std::string text, int frames_later) {
  State().queue.push_back({EventKind::Text, {}, 0, 0, std::move(text), CurrentFrame() + frames_later});
}
void UICamera::ClearQueue() {
  State().queue.clear();
}
size_t UICamera::queued() {
  return State().queue.size();
}

// Starts a new gesture: the drag state is reset before any handler runs, and the selection changes
// only after OnPress. A press on empty space clears the selection.
void UICamera::HandlePress(Vector2 pos) {
  MouseOrTouch& t = MoveTouch(pos);
  Hit hit;
  Raycast(pos, hit);
  State().current_camera = Handle<Camera>(hit.camera);
  t.pressed = Handle<GameObject>(hit.object);
  t.current = t.pressed;
  t.last = t.pressed;
  t.dragged = nullptr;
  t.dragStarted = false;
  t.totalDelta = Vector2::zero;
  t.pressTime = Now();
  GameObject* go = hit.object;
  Notify(go, [](UIEventHandler& h) { h.OnPress(true); });
  onPress.InvokeLogged("in UICamera.onPress", go, true);
  set_selectedObject(go);
}

// Updates hover first, which needs no press, and then the drag, which does. The first move past
// the threshold sends OnDragStart and also OnDrag.
void UICamera::HandleMove(Vector2 pos) {
  MouseOrTouch& t = MoveTouch(pos);
  InputState& s = State();
  Hit hit;
  Raycast(pos, hit);
  if (MouseMode() && hit.object != s.hovered.get()) {
    if (GameObject* old = s.hovered.get()) {
      // The old object hears that its tooltip and hover ended before the new one hears that its
      // hover began.
      if (s.tooltip_shown) Notify(old, [](UIEventHandler& h) { h.OnTooltip(false); });
      Notify(old, [](UIEventHandler& h) { h.OnHover(false); });
    }
    s.hovered = Handle<GameObject>(hit.object);
    s.tooltip_shown = false;
    s.hover_since = Now();
    if (hit.object) Notify(hit.object, [](UIEventHandler& h) { h.OnHover(true); });
  } else if (MouseMode() && s.tooltip_shown && t.delta.sqrMagnitude() > 0) {
    // Movement within the same object hides the tooltip and restarts its delay.
    if (GameObject* h = s.hovered.get()) Notify(h, [](UIEventHandler& x) { x.OnTooltip(false); });
    s.tooltip_shown = false;
    s.hover_since = Now();
  }
  if (!t.pressed) return;
  t.totalDelta += t.delta;
  // The total is a sum of vectors, so moving out and back cancels. With a threshold of 40, moves
  // of (30,0) and (20,0) reach 50 and start the drag on the second.
  if (!t.dragStarted && t.totalDelta.magnitude() > dragThreshold) {
    t.dragStarted = true;
    t.dragged = t.pressed;
    GameObject* dragged = t.dragged.get();
    Notify(dragged, [](UIEventHandler& h) { h.OnDragStart(); });
    onDragStart.InvokeLogged("in UICamera.onDragStart", dragged);
  }
  if (!t.dragStarted) return;
  GameObject* dragged = t.dragged.get();
  // last starts as the pressed object, so that object gets OnDragOver only after the pointer has
  // left it and come back.
  if (hit.object != t.last.get()) {
    if (GameObject* last = t.last.get()) Notify(last, [dragged](UIEventHandler& h) { h.OnDragOut(dragged); });
    t.last = Handle<GameObject>(hit.object);
    if (hit.object) Notify(hit.object, [dragged](UIEventHandler& h) { h.OnDragOver(dragged); });
  }
  t.current = Handle<GameObject>(hit.object);
  Vector2 delta = t.delta;
  if (dragged) Notify(dragged, [delta](UIEventHandler& h) { h.OnDrag(delta); });
}

// Finishes the gesture in a fixed order: OnDrop, OnDragEnd, OnPress(false), then the click. The
// touch is reset last, because the handlers and the click test still read it.
void UICamera::HandleRelease(Vector2 pos) {
  MouseOrTouch& t = currentTouch;
  // Runs the move to the final position first, so a long jump between press and release counts as
  // a drag and not as a click.
  if (!(pos == t.pos)) HandleMove(pos);
  lastEventPosition = pos;
  Hit hit;
  Raycast(pos, hit);
  GameObject* pressed = t.pressed.get();
  if (t.dragStarted) {
    GameObject* dragged = t.dragged.get();
    if (hit.object) Notify(hit.object, [dragged](UIEventHandler& h) { h.OnDrop(dragged); });
    if (dragged) Notify(dragged, [](UIEventHandler& h) { h.OnDragEnd(); });
    onDragEnd.InvokeLogged("in UICamera.onDragEnd", dragged);
  }
  if (pressed) {
    Notify(pressed, [](UIEventHandler& h) { h.OnPress(false); });
    onPress.InvokeLogged("in UICamera.onPress", pressed, false);
  }
  // Read again because the callbacks above may have destroyed the object or reset the touch.
  pressed = t.pressed.get();
  // A click needs a release over the pressed object and no drag in between.
  if (!t.dragStarted && pressed && hit.object == pressed) {
    double now = Now();
    // Clicks on one object at 1.0, 1.2 and 1.4 give a click, a click with a double click, and a
    // plain click, since the double click clears the record.
    bool twice = t.lastClicked.get() == pressed && t.clickTime >= 0 && now - t.clickTime < 0.25;
    Notify(pressed, [](UIEventHandler& h) { h.OnClick(); });
    onClick.InvokeLogged("in UICamera.onClick", pressed);
    if (twice) {
      Notify(pressed, [](UIEventHandler& h) { h.OnDoubleClick(); });
      t.clickTime = -1;
      t.lastClicked = nullptr;
    } else {
      t.clickTime = now;
      t.lastClicked = Handle<GameObject>(pressed);
    }
  }
  t.pressed = nullptr;
  t.dragged = nullptr;
  t.dragStarted = false;
  t.totalDelta = Vector2::zero;
}

void UICamera::ProcessInput(World& world) {
  InputState& s = State();
  int frame = world.frame_time().frame_count;
  // Also takes overdue events, and stops at the first one that lies in the future.
  while (!s.queue.empty() && s.queue.front().frame <= frame) {
    QueuedEvent e = std::move(s.queue.front());
    s.queue.pop_front();
    // Ignored events are dropped, not kept for later.
    if (ignoreAllEvents) continue;
    // An earlier handler in this loop may have moved, opened or closed something.
    Invalidate();
    switch (e.kind) {
      case EventKind::Press: HandlePress(e.pos); break;
      case EventKind::Move: HandleMove(e.pos); break;
      case EventKind::Release: HandleRelease(e.pos); break;
      case EventKind::Scroll: {
        // The selected object takes the scroll even when the pointer is over another one.
        GameObject* target = s.selected ? s.selected.get() : s.hovered.get();
        float d = e.delta;
        Notify(target, [d](UIEventHandler& h) { h.OnScroll(d); });
        break;
      }
      case EventKind::Key: {
        int key = e.key;
        Notify(s.selected.get(), [key](UIEventHandler& h) { h.OnKey(key); });
        break;
      }
      case EventKind::Text: {
        const std::string& text = e.text;
        Notify(s.selected.get(), [&text](UIEventHandler& h) { h.OnText(text); });
        break;
      }
    }
  }
  if (!ignoreAllEvents && MouseMode() && !s.tooltip_shown && s.hovered && !currentTouch.pressed) {
    UICamera* ui = first();
    float delay = ui ? ui->tooltipDelay : 1.0f;
    if (world.Realtime() - s.hover_since >= delay) {
      // Set before the notification, so the tooltip is announced once per hover period.
      s.tooltip_shown = true;
      Notify(s.hovered.get(), [](UIEventHandler& h) { h.OnTooltip(true); });
    }
  }
  // Lets later queries in this frame see what the handlers changed.
  Invalidate();
}

// Clears state without notifying anyone: the selected object gets no OnSelect(false). The resize
// listener stays registered, and dragThreshold keeps its value.
void UICamera::Reset() {
  InputState& s = State();
  s.queue.clear();
  s.selected = nullptr;
  s.hovered = nullptr;
  s.current_camera = nullptr;
  s.tooltip_shown = false;
  currentTouch = {};
  ignoreAllEvents = false;
  onPress.Clear();
  onClick.Clear();
  onDragStart.Clear();
  onDragEnd.Clear();
  onScreenResize.Clear();
}

void UICamera::OnEnable() {
  InputState& s = State();
  // One listener serves all cameras. It captures no camera and uses only the static delegate, so
  // it can outlive the camera that registered it, and OnDisable leaves it in place.
  if (s.resize_listener == 0)
    s.resize_listener = Screen::AddResizeListener([](int, int) { onScreenResize.InvokeLogged("in onScreenResize"); });
}

void UICamera::OnDisable() {}

}  // namespace engine::ui
