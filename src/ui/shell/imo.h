// IMO: the cache of the well-known scene objects, each found by name among the active objects on
// first use and kept until it is destroyed (a destroyed object counts as empty and is found again).
// UIRoot "UIRoot", guiCamera "UICamera", ChildCamera "ChildCamera", EFCamera "EFCamera",
// SceneCamera "3DCamera", ScreenShotCamera "ScreenShotCamera" (instantiating "UI/UIRoot" first when
// no UI root exists at all), GlobalGenerateGameObject the root component's object (not cached).
// OnRelease empties the UI root and UI camera caches and drops the panel manager (its panels stay).
#pragma once

#include <string>

#include "engine/scene/object.h"

namespace engine {
class GameObject;
}

namespace tabla {

class IMO {
 public:
  static engine::GameObject* UIRoot();
  static engine::GameObject* guiCamera();
  static engine::GameObject* ScreenShotCamera();
  static engine::GameObject* ChildCamera();
  static engine::GameObject* EFCamera();
  static engine::GameObject* SceneCamera();
  static engine::GameObject* GlobalGenerateGameObject();
  static void OnRelease();
  static void ClosePanel(const std::string& path);
  // Forgets every cache (tests, a new world).
  static void Reset();
};

}  // namespace tabla
