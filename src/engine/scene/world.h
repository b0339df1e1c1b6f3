// World: the engine's running state. It owns every scene object, runs the frame loop and the
// routines, and receives work from other threads.
//
// One frame, in order: posted tasks and messages from other threads, finished web requests, pending
// Starts, fixed updates (fixed step, catching up; each step's FixedUpdates followed by the
// fixed-step hooks), the input phase, Updates, routines
// (frame waits, then second waits, then conditions), LateUpdates, the render phase, end-of-frame
// waits, deferred destroys, a pending scene load, then the per-frame input state is cleared.
// The fixed-step, input and render phases run the hooks that higher engine libraries add (the 3D
// physics, the UI toolkit's event processing, the cameras); a hook that throws is logged and the
// frame goes on.
//
// Under the virtual clock the world's web requests run in lockstep (web_request_service.h): a request
// sent in one frame is delivered in the next, which waits for it, so a run is frame-exact.
//
// At most one world exists at a time; World::Current() is it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "engine/web/web_request_service.h"

namespace engine {

class Component;
class InputState;
class SceneManager;

enum class FramePhase { kFixedStep, kInput, kRender };
using FrameHook = void (*)(World& world);

struct WorldOptions {
  bool virtual_clock = false;
  int target_frame_rate = -1;
  WebClientOptions web;
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* Current();
  // Adds a hook to a phase of every world's frame (process-wide, in the order added; a hook added
  // twice runs once).
  static void AddFrameHook(FramePhase phase, FrameHook hook);
  // The current world; throws std::logic_error when there is none.
  static World& Require();

  // Objects.
  GameObject* CreateGameObject(std::string name);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Root objects in scene order.
  const std::vector<GameObject*>& roots() const;
  size_t object_count() const { return objects_.size(); }
  template <class T>
  T* FindObjectOfType(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool include_inactive = false) const;

  // Frames.
  void Step();
  FrameTime& frame_time() { return time_; }
  const FrameTime& frame_time() const { return time_; }
  FrameClock& clock() { return *clock_; }
  double Realtime() const;
  RoutineScheduler& routines() { return routines_; }
  InputState& input() { return *input_; }
  SceneManager& scenes() { return *scenes_; }
  WebRequestService& web() { return *web_; }

  // Thread-safe: `task` runs on the main thread at the start of the next frame.
  void Post(std::function<void()> task);
  // Thread-safe: at the start of the next frame, sends `method(argument)` to the active object named
  // `object_name` (the road platform code uses to reach the program).
  void PostMessage(std::string object_name, std::string method, std::string argument);

  // Application state.
  void SetApplicationPaused(bool paused);
  bool application_paused() const { return paused_; }
  void SetApplicationFocus(bool focused);
  // The frame loop stops after the current frame; Shutdown() then runs the quit callbacks.
  void RequestQuit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  // Calls OnApplicationQuit on every component, then destroys every object. Idempotent.
  void Shutdown();

  // Component bookkeeping, used by GameObject and Component.
  void RegisterComponent(Component* component);
  void UnregisterComponent(Component* component);
  void ActivationChanged(GameObject* object);
  void EnabledChanged(Component* component);
  void QueueStart(Component* component);
  // Builds objects without callbacks until FinishConstruction (templates use this).
  void BeginConstruction(GameObject* root);
  void FinishConstruction(GameObject* root);

  template <class F>
  void Guarded(Component* component, const char* callback, F&& f);

  // A per-world service of a higher engine library, made on first use and destroyed with the world
  // after its objects; FindService gives it only when it exists.
  template <class T>
  T& Service();
  template <class T>
  T* FindService() const;

 private:
  void RunExternalWork();
  void RunFrameHooks(FramePhase phase);
  void RunStarts();
  void RunFixedUpdates();
  // The callback lists: only running components whose type has the callback, in creation order. A
  // component that stops leaves a hole; one that starts is appended, and a list whose order that
  // broke is sorted again before its next pass.
  enum Pass { kFixedUpdatePass, kUpdatePass, kLateUpdatePass, kPassCount };
  struct PassList {
    std::vector<Component*> items;
    size_t holes = 0;
    bool unsorted = false;
  };
  void TidyPass(Pass pass);
  template <class F>
  void RunPass(Pass pass, std::uint8_t lacks_bit, const char* callback, F&& call);
  void UpdateRunning(Component* c);
  void RemoveFromPass(Pass pass, Component* c);
  void AddRoot(GameObject* object);
  void RemoveRoot(GameObject* object);
  void CompactRoots() const;
  void RunDeferredDestroys();
  void CompactComponents();
  void AdvanceTime();
  void RefreshActive(GameObject* object, bool parent_active);
  void DisableSubtree(GameObject* object, std::vector<GameObject*>& out);
  void ReportException(Component* component, const char* callback, std::exception_ptr error);
  void DetachFromHierarchy(GameObject* object);

  WorldOptions options_;
  std::unique_ptr<FrameClock> clock_;
  FrameTime time_;
  double frame_start_ = 0;
  RoutineScheduler routines_;
  std::unique_ptr<InputState> input_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<WebRequestService> web_;
  std::unique_ptr<WebRequestService::Scope> web_scope_;

  std::unordered_map<int, std::unique_ptr<GameObject>> objects_;
  mutable std::vector<GameObject*> roots_;  // null = gone, until the next compaction
  mutable size_t root_holes_ = 0;
  std::vector<Component*> components_;  // every non-Transform component in creation order; null = gone
  size_t component_holes_ = 0;
  std::array<PassList, kPassCount> passes_;
  std::vector<Handle<Component>> pending_starts_;
  std::vector<Handle<Object>> pending_destroys_;

  std::mutex posted_mu_;
  std::vector<std::function<void()>> posted_;

  std::unordered_map<std::string, std::shared_ptr<void>> services_;

  bool paused_ = false;
  bool quit_requested_ = false;
  bool shut_down_ = false;
  bool in_frame_ = false;

  friend class Transform;
  friend class GameObject;
};

template <class F>
void World::Guarded(Component* component, const char* callback, F&& f) {
  try {
    f();
  } catch (...) {
    ReportException(component, callback, std::current_exception());
  }
}

inline const std::vector<GameObject*>& World::roots() const {
  if (root_holes_) CompactRoots();
  return roots_;
}

template <class T>
T* World::FindService() const {
  auto it = services_.find(std::string(T::kServiceName));
  return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class T>
T& World::Service() {
  std::shared_ptr<void>& slot = services_[std::string(T::kServiceName)];
  if (!slot) slot = std::make_shared<T>(*this);
  return *static_cast<T*>(slot.get());
}

template <class T>
T* World::FindObjectOfType(bool include_inactive) const {
  for (Component* c : components_) {
    if (!c) continue;
    if (!include_inactive && !c->isActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool include_inactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c) continue;
    if (!include_inactive && !c->isActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

// Engine-style free functions over the current world.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);

}  // namespace engine
