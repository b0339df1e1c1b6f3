// PanelManager: opens panels from templates by path. Here it has no UI toolkit to build them with:
// CreatePanel logs what it would open ("PanelManager.CreatePanel <path>") and remembers the path.
#pragma once

#include <string>
#include <vector>

#include "core/base/singleton.h"

namespace tabla {

class PanelManager : public Singleton<PanelManager> {
 public:
  static PanelManager* getInstance() { return Instance(); }

  // `name` is not read; `isScene` marks a scene panel.
  void CreatePanel(const std::string& path, const std::string& name, bool isScene);

  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace tabla
