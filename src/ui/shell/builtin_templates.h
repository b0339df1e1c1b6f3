// The built-in templates the shell opens ("UI/UIRoot", the loading panel, the dialog, the debug
// window): loaded by resource path without extension, as the resource manager loads built-in
// resources, and instantiated. Null with an error log when the template does not load.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace tabla {

std::shared_ptr<engine::Template> LoadBuiltinTemplate(const std::string& path);
// An active instance under `parent` (null: a root) at local position zero and scale one.
engine::GameObject* InstantiateBuiltin(const std::string& path, engine::Transform* parent);

// The component T on the object at `path` below `go`, or an empty handle.
template <class T>
engine::Handle<T> ChildComponent(engine::GameObject* go, const char* path) {
  engine::Transform* t = go->transform()->Find(path);
  return engine::Handle<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

}  // namespace tabla
