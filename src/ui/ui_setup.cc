/*
 * Joins the UI layer to the core: small adapters without state forward calls on the core's link
 * interfaces to the panel manager, tip dialogs, UI camera, object paths and UI root.
 * RegisterUiTypes registers component types once and finishes with the event types; InstallUiLinks
 * installs the event links first, then the adapters and the sprites' language hooks.
 */
#include "ui/ui_setup.h"

#include <memory>

#include "core/config/persistent_data_mgr.h"
#include "core/links/ui_links.h"
#include "core/text/multi_language_util.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/core/ui_sprite.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/ui_types.h"
#include "ui/facade/ui_tools.h"
#include "ui/shell/imo.h"
#include "ui/shell/loading_view.h"
#include "ui/shell/log_manager.h"
#include "ui/shell/panel_manager.h"
#include "ui/shell/tips_manager.h"
#include "ui/ui_events_setup.h"

namespace tabla {
namespace {

class PanelsLink final : public PanelManagerLink {
 public:
  // The manager is fetched at each call rather than stored, so the link holds no pointer that
  // could go stale.
  void CreatePanel(const std::string& path, const std::string& name, bool isScene) override {
    PanelManager::getInstance()->CreatePanel(path, name, isScene);
  }
};

class DialogsLink final : public TipsManagerLink {
 public:
  void Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
            std::function<void()> cancelEvent, const std::string& confirmBtnText,
            const std::string& cancenlBtnText) override {
    // The callbacks arrive by value and are moved on, which spares a second copy of whatever they
    // capture.
    TipsManager::Instance()->Push(id, content, std::move(confirmEvent), std::move(cancelEvent), confirmBtnText,
                                  cancenlBtnText);
  }
};

class CameraLink final : public UICameraLink {
 public:
  // Hands out the address of the camera's static notice, so the pointer does not depend on a
  // particular camera object.
  PressNotice* onPress() override { return &engine::ui::UICamera::onPress; }
  DragNotice* onDragStart() override { return &engine::ui::UICamera::onDragStart; }
  DragNotice* onDragEnd() override { return &engine::ui::UICamera::onDragEnd; }
};

class ToolsLink final : public UIToolsLink {
 public:
  // The link's method has no second parameter, so callers through it get the path with false fixed
  // here.
  std::string GetGameObjectPath(engine::GameObject* go) override { return UITools::GetGameObjectPath(go, false); }
};

class RootLink final : public UIRootLink {
 public:
  engine::GameObject* UIRoot() override { return IMO::UIRoot(); }
};

}  // namespace

void RegisterUiTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::ui::RegisterUiToolkitTypes();
  // The string is the message's name and must match what senders use.
  engine::TypeRegistry::AddComponent<TipsManager>().Message("DialogButton", &TipsManager::DialogButton);
  engine::TypeRegistry::AddComponent<TipsView>();
  engine::TypeRegistry::AddComponent<LoadingView>();
  engine::TypeRegistry::AddComponent<LogManager>();
  engine::TypeRegistry::AddComponent<LogView>();
  RegisterUiEventTypes();
}

void InstallUiLinks() {
  InstallUiEventLinks();
  PanelManagerLink::Install(std::make_shared<PanelsLink>());
  TipsManagerLink::Install(std::make_shared<DialogsLink>());
  UICameraLink::Install(std::make_shared<CameraLink>());
  UIToolsLink::Install(std::make_shared<ToolsLink>());
  UIRootLink::Install(std::make_shared<RootLink>());
  // Both hooks read the language when called, not when installed, so a later change shows up in
  // the next call.
  engine::ui::UISprite::SetLanguageHooks(
      {[] { return PersistentDataMgr::GetString(MultiLanguageUtil::SELECT_LANGUAGE_KEY, MultiLanguageUtil::DEFAULT_LANGUAGE); },
       [] { return MultiLanguageUtil::GetCommonLanguage(); }});
}

}  // namespace tabla
