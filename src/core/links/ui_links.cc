#include "core/links/ui_links.h"

#include "engine/scene/game_object.h"

namespace tabla {

std::string UIToolsLink::GetGameObjectPath(engine::GameObject* go) {
  if (!go) return {};
  std::string path = go->name();
  for (engine::GameObject* p = go->parent_object(); p; p = p->parent_object()) path = p->name() + "/" + path;
  return path;
}

}  // namespace tabla
