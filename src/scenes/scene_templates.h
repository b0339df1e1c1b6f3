// SceneTemplates: how the scenes make instances of content templates ("Assets/....prefab").
//
// LoadAndInstance is VersionManager.LoadAndInstance (an active instance, or null with an error log);
// `load` may be pointed elsewhere (tests do).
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
