// GuestureCheck: forwards the UI toolkit's global press and drag notices to the scripts' callbacks:
// a press or release as pressNotify("GuestureEvent.OnPress", pressed, object), a drag start or end
// as dragNotify("GuestureEvent.OnDragStart" or "GuestureEvent.OnDragEnd", object), each only while
// the field has listeners. It listens from its Start until it is destroyed.
#pragma once

#include <vector>

#include "core/base/corvana_delegates.h"
#include "core/base/link.h"
#include "core/base/singleton_component.h"

namespace tabla {

class GuestureCheck final : public SingletonComponent<GuestureCheck> {
 public:
  ENGINE_OBJECT_TYPE("GuestureCheck")

  static inline CorvanaDelegates::BoolGameObjectDelegate pressNotify;
  static inline CorvanaDelegates::GameObjectDelegate dragNotify;

  // Bound to the scripts; does nothing.
  void Initialize() override {}

  // The notices' handlers.
  static void OnPress(engine::GameObject* go, bool pressed);
  static void OnDragStart(engine::GameObject* go);
  static void OnDragEnd(engine::GameObject* go);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<LinkSubscription> notices_;
};

}  // namespace tabla
