// PanelManager and PanelVo: panels opened from templates under the UI root, kept by template path.
//
// CreatePanel re-activates a panel already open under the path; otherwise it instantiates the
// template under `parent` (IMO.UIRoot, looked up again while it is missing) at local zero and scale
// one, active, and registers it (AddPanel). A template that does not load logs an error and
// registers nothing. AddPanel refuses a taken path ("已存在Gameobject=" + path, the new object is
// destroyed); a scene panel closes the scene panels waiting in waitDestroyPanel. Destroy closes an
// ordinary panel at once; a scene panel only when another scene panel is open, otherwise it waits
// (open and registered) for the next one. A waiting panel created again leaves the wait list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace engine {
class GameObject;
}

namespace tabla {

struct PanelVo {
  std::string id;
  engine::Handle<engine::GameObject> panelGo;
  bool isScene = false;
};

class PanelManager {
 public:
  static PanelManager* getInstance();
  static inline std::unique_ptr<PanelManager> m_pInstance;
  // Drops the singleton; the next getInstance makes a fresh one (the panels' objects stay).
  static void OnReleaseSingleton() { m_pInstance.reset(); }
  void OnRelease() { OnReleaseSingleton(); }

  engine::Handle<engine::GameObject> parent;
  std::map<std::string, std::shared_ptr<PanelVo>> panelDic;
  std::vector<std::shared_ptr<PanelVo>> waitDestroyPanel;

  engine::GameObject* CreatePanel(const std::string& path, const std::string& name, bool isScene);
  void AddPanel(const std::string& path, engine::GameObject* go, bool isScene);
  void Destroy(const std::string& path);
  void DestroyPanel(const std::string& path);
  void DestroyPanel(const std::shared_ptr<PanelVo>& panel);
  void DestroywaitPanel();
};

}  // namespace tabla
