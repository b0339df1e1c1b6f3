// TipsManager: the queue of confirm and cancel dialogs, shown one at a time. Without a UI toolkit a
// dialog is "shown" as a log line:
//   [Dialog <id>] <content> [<confirm text>] [<cancel text>]
// and its buttons are pressed by the message "DialogButton" with "confirm" or "cancel" (the player's
// `dialog confirm` and `dialog cancel` commands send it to the object "TipsManager"), which logs
// "[Dialog <id>] <button text> pressed".
//
// Push replaces an empty button text by "Confirm" or "Cancel" and queues the dialog; the first one
// queued is shown at once. Confirm runs the confirm action, or the cancel action when there is no
// confirm action; cancel runs the cancel action. Either ends the dialog and shows the next.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "core/base/singleton_component.h"

namespace tabla {

class TipsManager final : public SingletonComponent<TipsManager> {
 public:
  ENGINE_OBJECT_TYPE("TipsManager")

  void Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
            std::function<void()> cancelEvent, const std::string& confirmBtnText,
            const std::string& cancenlBtnText);

  // The head dialog's buttons; nothing without a dialog.
  void PressConfirm();
  void PressCancel();
  // The message handler: "confirm" or "cancel".
  void DialogButton(const std::string& button);

  struct TipsData {
    std::string id;
    std::string content;
    std::function<void()> confirmEvent;
    std::function<void()> cancelEvent;
    std::string confirmBtnText;
    std::string cancelBtnText;
  };
  const std::deque<TipsData>& tipsList() const { return tipsList_; }

 private:
  void Show(const TipsData& data) const;
  // Ends the head dialog and shows the next.
  void Finish();

  std::deque<TipsData> tipsList_;
};

}  // namespace tabla
