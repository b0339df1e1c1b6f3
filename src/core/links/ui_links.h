// What the host core calls of the UI layer: panels, the dialog queue, the UI event registry's
// callbacks and the UI toolkit's global press and drag notices. Defaults: nothing is shown, no UI
// events arrive.
#pragma once

#include <functional>
#include <string>

#include "core/base/corvana_delegates.h"
#include "core/base/link.h"
#include "engine/base/delegate.h"

namespace engine {
class GameObject;
}

namespace tabla {

// PanelManager: opens panels from templates by path.
class PanelManagerLink : public Link<PanelManagerLink> {
 public:
  virtual void CreatePanel(const std::string& path, const std::string& name, bool isScene) {
    (void)path, (void)name, (void)isScene;
  }
};

// TipsManager: the queue of confirm and cancel dialogs, shown one at a time. Default: nothing can
// show a dialog, so the first one of each id is logged as an error with its content (a user must
// see these; the log is all that is left).
class TipsManagerLink : public Link<TipsManagerLink> {
 public:
  virtual void Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
                    std::function<void()> cancelEvent, const std::string& confirmBtnText,
                    const std::string& cancenlBtnText);
};

// UIEventHandle: the static callbacks of the UI event registry, or null.
class UIEventHandleLink : public Link<UIEventHandleLink> {
 public:
  virtual CorvanaDelegates::UIObject2Handle* object2Handle() { return nullptr; }
  virtual CorvanaDelegates::UIObjectHandle* objectHandle() { return nullptr; }
  virtual CorvanaDelegates::UIGameObjectVector2* objectVector2Handle() { return nullptr; }
  virtual CorvanaDelegates::UIGameObject2Handle* onCollisionEnter() { return nullptr; }
};

// UITools: the path of a scene object below the UI root, as the UI facade gives it (default: the
// names from the top of its hierarchy).
class UIToolsLink : public Link<UIToolsLink> {
 public:
  virtual std::string GetGameObjectPath(engine::GameObject* go);
};

// IMO: the UI root, under which dialogs are made; null while there is none.
class UIRootLink : public Link<UIRootLink> {
 public:
  virtual engine::GameObject* UIRoot() { return nullptr; }
};

// UICamera: the UI toolkit's global notices of a press or release, a drag start and a drag end of a
// scene object, or null.
class UICameraLink : public Link<UICameraLink> {
 public:
  using PressNotice = engine::Delegate<void(engine::GameObject* go, bool pressed)>;
  using DragNotice = engine::Delegate<void(engine::GameObject* go)>;
  virtual PressNotice* onPress() { return nullptr; }
  virtual DragNotice* onDragStart() { return nullptr; }
  virtual DragNotice* onDragEnd() { return nullptr; }
};

}  // namespace tabla
