// SingletonComponent<T>: a component base that gives a scene-object service one persistent instance.
//
// Instance() registers an active T found in the loaded scenes or, when there is none, makes a scene
// object named after T (T::kTypeName), adds a T (which registers itself) and marks it to survive
// scene loads. A T created while another is registered destroys its own scene object at once.
// Initialize() runs once, when an instance registers.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/world.h"

namespace tabla {

template <class T>
class SingletonComponent : public engine::Component {
 public:
  static T* Instance() {
    if (T* registered = instance_.get()) return registered;
    engine::World& world = engine::World::Require();
    if (T* found = world.FindObjectOfType<T>()) {
      instance_ = engine::Handle<T>(found);
      return found;
    }
    engine::GameObject* object = world.CreateGameObject(std::string(T::kTypeName));
    T* created = object->AddComponent<T>();
    instance_ = engine::Handle<T>(created);
    object->MarkSurvivesSceneLoad();
    return created;
  }

  static bool IsValid() { return static_cast<bool>(instance_); }

 protected:
  virtual void Initialize() {}

  void Awake() override {
    if (instance_ && instance_.get() != this) {
      engine::Destroy(gameObject());
      return;
    }
    instance_ = engine::Handle<T>(static_cast<T*>(this));
    Initialize();
    gameObject()->MarkSurvivesSceneLoad();
  }

  void OnApplicationQuit() override { instance_ = nullptr; }

  void OnDestroy() override {
    if (instance_.get() == this) instance_ = nullptr;
  }

 private:
  static inline engine::Handle<T> instance_;
};

}  // namespace tabla
