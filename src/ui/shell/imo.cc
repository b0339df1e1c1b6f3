/*
 * Hands out raw pointers to scene objects from one set of handles shared by all callers. A live
 * handle answers at once, and an empty one triggers a search by name. The screenshot camera's
 * getter may also create the UI root, and so fill another getter's handle.
 */
#include "ui/shell/imo.h"

#include "core/app/tabla_client.h"
#include "engine/scene/game_object.h"
#include "ui/shell/builtin_templates.h"
#include "ui/shell/panel_manager.h"

namespace tabla {
namespace {

using engine::GameObject;
using engine::Handle;

struct Caches {
  Handle<GameObject> ui_root, gui_camera, screenshot, child, ef, scene;
};

Caches& C() {
  static Caches c;
  return c;
}

// Writes the result back through the reference. A failed search leaves the slot empty, so the next
// call searches again.
GameObject* Cached(Handle<GameObject>& slot, const char* name) {
  if (GameObject* go = slot.get()) return go;
  slot = Handle<GameObject>(GameObject::Find(name));
  return slot.get();
}

}  // namespace

GameObject* IMO::UIRoot() {
  return Cached(C().ui_root, "UIRoot");
}
GameObject* IMO::guiCamera() {
  return Cached(C().gui_camera, "UICamera");
}
GameObject* IMO::ChildCamera() {
  return Cached(C().child, "ChildCamera");
}
GameObject* IMO::EFCamera() {
  return Cached(C().ef, "EFCamera");
}
GameObject* IMO::SceneCamera() {
  return Cached(C().scene, "3DCamera");
}

GameObject* IMO::ScreenShotCamera() {
  if (GameObject* go = C().screenshot.get()) return go;
  // Look for a UI root in the scene before making one, so that a released cache never leads to a
  // second root.
  if (!UIRoot()) {
    if (GameObject* root = InstantiateBuiltin("UI/UIRoot", nullptr)) {
      // The search goes by name, so this lets UIRoot() find the instance again after OnRelease has
      // emptied the handle.
      root->set_name("UIRoot");
      C().ui_root = Handle<GameObject>(root);
    }
  }
  // Searched after the root step because the new root may bring the camera with it; still null if
  // it does not.
  return Cached(C().screenshot, "ScreenShotCamera");
}

GameObject* IMO::GlobalGenerateGameObject() {
  TablaClient* client = TablaClient::Instance();
  return client ? client->gameObject() : nullptr;
}

void IMO::OnRelease() {
  C().ui_root = nullptr;
  C().gui_camera = nullptr;
  PanelManager::OnReleaseSingleton();
}

void IMO::ClosePanel(const std::string& path) {
  PanelManager::getInstance()->Destroy(path);
}

void IMO::Reset() {
  C() = {};
}

}  // namespace tabla
