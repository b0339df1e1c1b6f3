#include "ui/ui_setup.h"

#include <memory>

#include "core/links/ui_links.h"
#include "engine/scene/type_registry.h"
#include "ui/panel_manager.h"
#include "ui/tips_manager.h"
#include "ui/ui_events_setup.h"

namespace tabla {
namespace {

class PanelsLink final : public PanelManagerLink {
 public:
  void CreatePanel(const std::string& path, const std::string& name, bool isScene) override {
    PanelManager::Instance()->CreatePanel(path, name, isScene);
  }
};

class DialogsLink final : public TipsManagerLink {
 public:
  void Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
            std::function<void()> cancelEvent, const std::string& confirmBtnText,
            const std::string& cancenlBtnText) override {
    TipsManager::Instance()->Push(id, content, std::move(confirmEvent), std::move(cancelEvent),
                                  confirmBtnText, cancenlBtnText);
  }
};

}  // namespace

void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddComponent<TipsManager>().Message("DialogButton", &TipsManager::DialogButton);
  RegisterUiEventTypes();
}

void InstallUiLinks() {
  PanelManagerLink::Install(std::make_shared<PanelsLink>());
  TipsManagerLink::Install(std::make_shared<DialogsLink>());
}

}  // namespace tabla
