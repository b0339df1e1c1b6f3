// Component: a part of a scene object with the engine's life-cycle callbacks.
//
// Order for a component on an active object: Awake and OnEnable when it is added (or when its object
// first becomes active), Start in the frame phase before its first Update, then FixedUpdate, Update
// and LateUpdate each frame while it is enabled and its object is active in the hierarchy; OnDisable
// when it stops being enabled-and-active; OnDestroy (after OnDisable) when it is destroyed, at the end
// of the frame in which Destroy was called. An exception that escapes a callback is logged as an
// exception entry and the frame goes on. Components are owned by their scene object.
#pragma once

#include <cstddef>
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
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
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

  GameObject* owner_ = nullptr;
  size_t world_slot_ = kNoSlot;  // index in the world's update list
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
