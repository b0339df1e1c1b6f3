// TipsManager, TipsData, TipsState and TipsView: the queue of confirm and cancel dialogs the host
// shows one at a time.
//
// Push fills empty button texts with "Confirm" and "Cancel", appends a dialog in state Start and,
// when it is the only one, shows it (Pop). Pop removes a finished head and shows the new head when
// it is still in state Start. Show instantiates "UI/Reservation/Prefab/LocalTipsPanel" under the UI
// root and initialises its TipsView (a failure finishes the dialog and logs the error); the shown
// dialog is also logged as "[Dialog <id>] <content> [<confirm>] [<cancel>]". A dialog without a
// confirm action shows one button (Confirm at "MidPos", Cancel hidden) that runs the cancel action.
// Finish happens once: state Finish, Pop, destroy the dialog's object.
//
// The "DialogButton" message ("confirm" or "cancel", the player's `dialog` command) clicks that
// button of the head dialog through the UI camera (or presses it directly when no UI camera can
// reach it).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/base/singleton_component.h"
#include "engine/scene/object.h"

namespace engine {
class GameObject;
namespace ui {
class UIButton;
class UILabel;
}  // namespace ui
}  // namespace engine

namespace tabla {

class TipsView;

enum class TipsState { None = 0, Start = 1, Showing = 2, Finish = 3 };

class TipsData : public std::enable_shared_from_this<TipsData> {
 public:
  std::string id;
  std::string content;
  std::function<void()> confirmEvent;
  std::function<void()> cancelEvent;
  TipsState state = TipsState::None;
  engine::Handle<engine::GameObject> go;
  engine::Handle<TipsView> view;
  std::string confirmBtnText;
  std::string cancenlBtnText;

  void Show();
  void Finish();
  void ConfirmHandler();
  void CancelHandler();
};

class TipsView final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("TipsView")

  engine::Handle<engine::ui::UILabel> tipsContent;
  engine::Handle<engine::ui::UIButton> confirmBtn;
  engine::Handle<engine::ui::UIButton> cancelBtn;
  engine::Handle<engine::ui::UILabel> cancelBtnLabel;
  engine::Handle<engine::ui::UILabel> confirmBtnLabel;
  engine::Handle<engine::GameObject> midGo;
  engine::Handle<engine::ui::UILabel> title;

  void Init(const std::shared_ptr<TipsData>& data);

 protected:
  void Awake() override;
};

class TipsManager final : public SingletonComponent<TipsManager> {
 public:
  ENGINE_OBJECT_TYPE("TipsManager")

  std::deque<std::shared_ptr<TipsData>> tipsList;

  void Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
            std::function<void()> cancelEvent, const std::string& confirmBtnText, const std::string& cancenlBtnText);
  void Pop();
  // The message handler: "confirm" or "cancel".
  void DialogButton(const std::string& button);
};

}  // namespace tabla
