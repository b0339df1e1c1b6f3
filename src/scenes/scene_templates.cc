#include "scenes/scene_templates.h"

#include "content/version_manager.h"

namespace tabla {

engine::GameObject* SceneTemplates::LoadAndInstance(const std::string& path) {
  if (load) return load(path);
  return VersionManager::LoadAndInstance(path);
}

}  // namespace tabla
