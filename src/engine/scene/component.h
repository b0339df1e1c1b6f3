// Component: a part of a scene object with the engine's life-cycle callbacks.
//
// Order for a component on an active object: Awake and OnEnable when it is added (or when its object
// first becomes active), Start in the frame phase before its first Update, then FixedUpdate, Update
// and LateUpdate each frame while it is enabled and its object is active in the hierarchy; OnDisable
// when it stops being enabled-and-active; OnDestroy (after OnDisable) when it is destroyed, at the end
// of the frame in which Destroy was called. An exception that escapes a callback is logged as an
// exception entry and the frame goes on. Components are owned by their scene object.
//
// The world keeps one list per frame callback (FixedUpdate, Update, LateUpdate) holding only the
// running components that have it: the base versions mark the callback as missing on their first
// call, and the component leaves that list. An override therefore never calls the base version.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject* gameObject() const { return owner_; }
  Transform* transform() const;
  // A component's name is its object's name.
  const std::string& object_name() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Routines hosted by this component. Starting one on an inactive object fails with an error log
  // (empty handle); deactivating the object or destroying the component stops them all.
  RoutineHandle StartCoroutine(Routine routine, std::string label = {});
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { base_callback_ran_ = true; }
  virtual void Update() { base_callback_ran_ = true; }
  virtual void LateUpdate() { base_callback_ran_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The destroy notice: runs for every component that is destroyed, after the OnDestroy calls,
  // whether or not it ever woke (OnDestroy runs only for components that did), while every component
  // of the objects that go is still there. For releasing what a component holds in others.
  virtual void OnTeardown() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationFocus(bool focused) { (void)focused; }
  virtual void OnApplicationQuit() {}

  // Transform and other components that cannot be enabled or disabled say so.
  virtual bool can_disable() const { return true; }

 private:
  friend class GameObject;
  friend class World;
  friend class Transform;

  static constexpr size_t kNoSlot = static_cast<size_t>(-1);
  static constexpr std::uint8_t kLacksFixedUpdate = 1, kLacksUpdate = 2, kLacksLateUpdate = 4;
  // Set by the base versions of the frame callbacks, so a pass learns it without touching the
  // component again (main thread only).
  static inline bool base_callback_ran_ = false;

  GameObject* owner_ = nullptr;
  size_t world_slot_ = kNoSlot;                                   // index in the world's component list
  std::array<size_t, 3> pass_slots_{kNoSlot, kNoSlot, kNoSlot};  // index in each callback list
  std::uint8_t missing_callbacks_ = 0;                                        // callbacks found not overridden
  bool in_passes_ = false;                                          // in the callback lists
  bool enabled_ = true;
  bool awoken_ = false;
  bool enable_called_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool start_queued_ = false;
  bool destroying_ = false;
};

}  // namespace engine

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}
}  // namespace engine
