// UICamera: a camera that takes UI input. Pointer, scroll, key and text events are queued (by the
// player's commands or tests) and handled in the input phase of a frame, before Updates.
//
// Hit test: the enabled box colliders on active objects whose layer a UI camera's camera sees (and
// its eventReceiverMask holds) and whose rectangle holds the point, inside every clipping panel
// above them. The highest (panel depth, widget depth) wins — the widget on the collider's object, or
// the lowest depth of the widgets below it — then the last in hierarchy order.
//
// Events: a press sends OnPress(true) and selects the object (OnSelect(false) to the one selected
// before, OnSelect(true) to it); moving the pressed pointer past dragThreshold (40 px in total)
// starts a drag (OnDragStart, then OnDrag(delta) per move, OnDragOver/OnDragOut to objects under the
// pointer); a release ends it (OnDrop to the object under the pointer, OnDragEnd to the dragged one),
// sends OnPress(false), and, without a drag and over the pressed object, OnClick (and OnDoubleClick
// when it is the second click on that object within 0.25 s). With a mouse (the desktop platform)
// moves send OnHover and, after tooltipDelay of rest, OnTooltip; on android there is only the touch.
// Scrolls, keys and text go to the selected object. The static onPress, onDragStart, onDragEnd and
// onClick notices see every such event; onScreenResize follows the screen. ignoreAllEvents drops
// everything.
#pragma once

#include <deque>
#include <string>

#include "engine/base/delegate.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::ui {

class UICamera final : public Component {
 public:
  ENGINE_OBJECT_TYPE("UICamera")

  enum class EventType { World_3D = 0, UI_3D = 1, World_2D = 2, UI_2D = 3 };
  EventType eventType = EventType::UI_3D;
  int eventReceiverMask = -1;
  bool useMouse = true;
  bool useTouch = true;
  bool useKeyboard = true;
  float tooltipDelay = 1;

  Camera* cachedCamera() const;

  struct MouseOrTouch {
    Vector2 pos, lastPos, delta, totalDelta;
    Handle<GameObject> pressed, current, dragged, last, lastClicked;
    bool dragStarted = false;
    double pressTime = 0;
    double clickTime = -1;
  };
  static MouseOrTouch currentTouch;
  static Vector2 lastEventPosition;
  static float dragThreshold;
  static bool ignoreAllEvents;
  static bool isDragging();

  static GameObject* selectedObject();
  static void set_selectedObject(GameObject* go);
  static GameObject* hoveredObject();
  static Camera* currentCamera();
  // The UI camera drawing the layer, or null.
  static UICamera* FindCameraForLayer(int layer);
  static UICamera* first();

  static Delegate<void(GameObject*, bool)> onPress;
  static Delegate<void(GameObject*)> onClick;
  static Delegate<void(GameObject*)> onDragStart;
  static Delegate<void(GameObject*)> onDragEnd;
  static Delegate<void()> onScreenResize;

  // What the hit test found at a screen point, and why it found nothing.
  struct Hit {
    GameObject* object = nullptr;
    Camera* camera = nullptr;
    Vector3 world;
  };
  static bool Raycast(Vector2 screen, Hit& hit);
  // The centre of the object's box collider on screen; false without an enabled collider seen by a
  // UI camera.
  static bool ColliderCenterOnScreen(GameObject* go, Vector2& out);
  // The screen rectangle (x0, y0, x1, y1) of the object's collider, inside its clipping panels.
  static bool ColliderScreenRect(GameObject* go, Vector4& out);

  // A click on the object: a press at its collider's centre in the next frame and a release in the
  // one after. Empty on success (*where: the point), else why not: "missing", "inactive",
  // "no collider", "covered by <path>".
  static std::string QueueClick(GameObject* go, Vector2* where = nullptr);

  // The input queue. `frames_later` delays an event by that many frames.
  static void QueuePress(Vector2 screen, int frames_later = 1);
  static void QueueMove(Vector2 screen, int frames_later = 1);
  static void QueueRelease(Vector2 screen, int frames_later = 1);
  static void QueueScroll(Vector2 screen, float delta, int frames_later = 1);
  static void QueueKey(int key, int frames_later = 1);
  static void QueueText(std::string text, int frames_later = 1);
  static void ClearQueue();
  static size_t queued();

  // Sends an event to every handler on the object.
  template <class F>
  static void Notify(GameObject* go, F&& f);

  // The input phase.
  static void ProcessInput(World& world);
  // Drops the state kept between frames and the notices' listeners (tests, a new world).
  static void Reset();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void HandlePress(Vector2 pos);
  static void HandleMove(Vector2 pos);
  static void HandleRelease(Vector2 pos);
};

}  // namespace engine::ui

#include "engine/scene/game_object.h"
#include "engine/ui/input/ui_event_handler.h"
#include "engine/base/log.h"

namespace engine::ui {

template <class F>
void UICamera::Notify(GameObject* go, F&& f) {
  if (!go) return;
  Handle<GameObject> guard(go);
  std::vector<Handle<Component>> components;
  for (auto& c : go->components()) components.emplace_back(c.get());
  for (auto& h : components) {
    if (!guard) return;
    auto* handler = dynamic_cast<UIEventHandler*>(h.get());
    if (!handler) continue;
    try {
      f(*handler);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in a UI event handler on '" + go->name() + "'");
    }
  }
}

}  // namespace engine::ui
