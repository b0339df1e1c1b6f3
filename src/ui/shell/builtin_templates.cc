/*
 * Turns a resource path into a live scene object in two steps, loading the template and then
 * instantiating it. A failed load is logged in the first step, so the second just passes the null
 * on.
 */
#include "ui/shell/builtin_templates.h"

#include "core/base/logger.h"
#include "engine/assets/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace tabla {

std::shared_ptr<engine::Template> LoadBuiltinTemplate(const std::string& path) {
  auto t = engine::Resources::LoadTemplate(path);
  if (!t) Logger::Error("[ResourceManager.LoadAndInstance] the game(path =  " + path + ") is null! ");
  return t;
}

engine::GameObject* InstantiateBuiltin(const std::string& path, engine::Transform* parent) {
  auto t = LoadBuiltinTemplate(path);
  if (!t) return nullptr;
  engine::GameObject* go = t->Instantiate(parent);
  engine::Transform* tr = go->transform();
  // Replaces the local position and scale the instance starts with; its local rotation is left
  // alone.
  tr->set_localPosition(engine::Vector3::zero);
  tr->set_localScale(engine::Vector3::one);
  go->SetActive(true);
  return go;
}

}  // namespace tabla
