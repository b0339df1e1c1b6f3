/*
 * Records panel requests in the order they first arrive; a repeated path is logged again but
 * stored once.
 */
#include "ui/panel_manager.h"

#include <algorithm>

#include "core/base/logger.h"

namespace tabla {

void PanelManager::CreatePanel(const std::string& path, const std::string&, bool isScene) {
  Logger::Infor("PanelManager.CreatePanel " + path + (isScene ? " (scene panel)" : ""));
  if (std::find(opened_.begin(), opened_.end(), path) == opened_.end()) opened_.push_back(path);
}

}  // namespace tabla
