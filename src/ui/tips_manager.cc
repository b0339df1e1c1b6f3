/*
 * Queues dialogs as plain values and reports them through the log, with the head of tipsList_ as
 * the current one. Push shows a dialog only when it enters an empty queue; after that each press
 * removes the head, shows the next and then runs the action.
 */
#include "ui/tips_manager.h"

#include "core/base/logger.h"
#include "core/text/localizable.h"

namespace tabla {

void TipsManager::Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
                       std::function<void()> cancelEvent, const std::string& confirmBtnText,
                       const std::string& cancenlBtnText) {
  tipsList_.push_back({id, content, std::move(confirmEvent), std::move(cancelEvent),
                       confirmBtnText.empty() ? std::string(Localizable::Confirm) : confirmBtnText,
                       cancenlBtnText.empty() ? std::string(Localizable::Cancel) : cancenlBtnText});
  if (tipsList_.size() == 1) Show(tipsList_.front());
}

void TipsManager::Show(const TipsData& data) const {
  Logger::Infor("[Dialog " + data.id + "] " + data.content + " [" + data.confirmBtnText + "] [" +
                data.cancelBtnText + "]");
}

// Needs a non-empty queue; both callers check that first.
void TipsManager::Finish() {
  tipsList_.pop_front();
  if (!tipsList_.empty()) Show(tipsList_.front());
}

void TipsManager::PressConfirm() {
  if (tipsList_.empty()) return;
  // Copied because Finish pops the element, and its text and actions are used after that.
  TipsData head = tipsList_.front();
  Logger::Infor("[Dialog " + head.id + "] " + head.confirmBtnText + " pressed");
  // Comes before the action, so with [A, B] queued B is shown first and then A's action runs. If A
  // was alone, a Push from its action finds an empty queue and shows at once.
  Finish();
  if (head.confirmEvent) {
    head.confirmEvent();
  } else if (head.cancelEvent) {
    head.cancelEvent();
  }
}

void TipsManager::PressCancel() {
  if (tipsList_.empty()) return;
  TipsData head = tipsList_.front();
  Logger::Infor("[Dialog " + head.id + "] " + head.cancelBtnText + " pressed");
  Finish();
  if (head.cancelEvent) head.cancelEvent();
}

void TipsManager::DialogButton(const std::string& button) {
  if (button == "confirm") {
    PressConfirm();
  } else if (button == "cancel") {
    PressCancel();
  } else {
    Logger::Warning("TipsManager: no button '" + button + "' (confirm, cancel)");
  }
}

}  // namespace tabla
