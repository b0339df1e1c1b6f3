// SceneTemplates: how the scenes make instances of content templates ("Assets/....prefab").
//
// LoadAndInstance reads the template through VersionManager (the content folder) and returns an
// active instance, or null with an error log. It stands in for VersionManager.LoadAndInstance until
// the content layer offers it; `load` may be pointed elsewhere (tests do).
#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace tabla {

struct SceneTemplates {
  static inline std::function<engine::GameObject*(const std::string& path)> load;
  static engine::GameObject* LoadAndInstance(const std::string& path);
};

}  // namespace tabla
