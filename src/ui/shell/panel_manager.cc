/*
 * Keeps one registered PanelVo per template path in panelDic, plus a list of scene panels whose
 * closing is put off. CreatePanel is the normal way in: it reuses the live object or instantiates
 * a new one and hands it to AddPanel, which flushes the wait list for a scene panel. Both lists
 * share the same PanelVo, so a waiting panel stays registered until DestroyPanel removes it.
 */
#include "ui/shell/panel_manager.h"

#include <algorithm>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "ui/shell/builtin_templates.h"
#include "ui/shell/imo.h"

namespace tabla {

PanelManager* PanelManager::getInstance() {
  if (!m_pInstance) m_pInstance = std::make_unique<PanelManager>();
  return m_pInstance.get();
}

engine::GameObject* PanelManager::CreatePanel(const std::string& path, const std::string& name, bool isScene) {
  (void)name;
  if (auto it = panelDic.find(path); it != panelDic.end()) {
    auto& waiting = waitDestroyPanel;
    // Must come before the dead-entry case below: DestroywaitPanel closes by id, so a stale
    // waiting entry would take down the new panel registered under the same path.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), it->second), waiting.end());
    if (engine::GameObject* go = it->second->panelGo.get()) {
      go->SetActive(true);
      return go;
    }
    // The object is gone but its entry remains; without this AddPanel would find the path taken.
    panelDic.erase(it);
  }
  if (!parent) parent = engine::Handle<engine::GameObject>(IMO::UIRoot());
  engine::GameObject* go = InstantiateBuiltin(path, parent ? parent->transform() : nullptr);
  if (!go) return nullptr;
  AddPanel(path, go, isScene);
  return go;
}

void PanelManager::AddPanel(const std::string& path, engine::GameObject* go, bool isScene) {
  if (panelDic.count(path)) {
    Logger::Error("已存在Gameobject=" + path);
    if (go) engine::Destroy(go);
    return;
  }
  panelDic[path] = std::make_shared<PanelVo>(PanelVo{path, engine::Handle<engine::GameObject>(go), isScene});
  if (isScene) DestroywaitPanel();
}

void PanelManager::Destroy(const std::string& path) {
  auto it = panelDic.find(path);
  if (it == panelDic.end()) return;
  std::shared_ptr<PanelVo> panel = it->second;
  if (!panel->isScene) {
    DestroyPanel(panel);
    return;
  }
  // With scene panels A and B open, Destroy(A) closes A at once; a following Destroy(B) finds no
  // other and makes B wait.
  bool other = std::any_of(panelDic.begin(), panelDic.end(),
                           [&](auto& entry) { return entry.first != path && entry.second->isScene; });
  if (other) {
    DestroyPanel(panel);
  } else if (std::find(waitDestroyPanel.begin(), waitDestroyPanel.end(), panel) == waitDestroyPanel.end()) {
    waitDestroyPanel.push_back(panel);
  }
}

void PanelManager::DestroyPanel(const std::string& path) {
  auto it = panelDic.find(path);
  if (it == panelDic.end()) return;
  DestroyPanel(it->second);
}

void PanelManager::DestroyPanel(const std::shared_ptr<PanelVo>& panel) {
  if (!panel) return;
  if (engine::GameObject* go = panel->panelGo.get()) engine::Destroy(go);
  auto it = panelDic.find(panel->id);
  // Compared by pointer, so a newer panel registered under the same id is not dropped.
  if (it != panelDic.end() && it->second == panel) panelDic.erase(it);
}

void PanelManager::DestroywaitPanel() {
  auto waiting = std::move(waitDestroyPanel);
  waitDestroyPanel.clear();
  for (auto& panel : waiting) DestroyPanel(panel->id);
}

}  // namespace tabla
