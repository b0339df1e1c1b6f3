#include "scenes/scene_templates.h"

#include "content/version_manager.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"

namespace tabla {

engine::GameObject* SceneTemplates::LoadAndInstance(const std::string& path) {
  if (load) return load(path);
  auto text = VersionManager::LoadTextAsset(path);
  if (!text) {
    engine::Log::Error("LoadAndInstance: no asset " + path);
    return nullptr;
  }
  try {
    return engine::Template::Parse(*text, path)->Instantiate();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("LoadAndInstance: ") + e.what());
    return nullptr;
  }
}

}  // namespace tabla
