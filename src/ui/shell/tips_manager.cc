/*
 * Runs dialogs through a queue in which each TipsData moves from Start to Showing to Finish, and
 * the head of tipsList is the one on screen. A button press reaches TipsData through the callbacks
 * set in TipsView::Init, runs the action and then calls Finish, which calls back into
 * TipsManager::Pop to bring up the next. TipsData has to be owned by a shared_ptr, as Push
 * arranges, because Show and Finish use shared_from_this.
 */
#include "ui/shell/tips_manager.h"

#include "core/base/logger.h"
#include "core/config/tabla_const.h"
#include "core/text/localizable.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/widgets/ui_button.h"
#include "ui/shell/builtin_templates.h"
#include "ui/shell/imo.h"

namespace tabla {
void TipsData::Show() {
  // Set before anything can fail or call back, since Pop shows a head only while it is in state
  // Start.
  state = TipsState::Showing;
  try {
    engine::GameObject* root = IMO::UIRoot();
    engine::GameObject* dialog = InstantiateBuiltin(TablaConst::TipsViewPath, root ? root->transform() : nullptr);
    if (!dialog) throw std::runtime_error("the dialog template " + TablaConst::TipsViewPath + " does not load");
    go = engine::Handle<engine::GameObject>(dialog);
    auto* v = dialog->GetComponent<TipsView>();
    if (!v) throw std::runtime_error("the dialog template has no TipsView");
    view = engine::Handle<TipsView>(v);
    v->Init(shared_from_this());
    Logger::Infor("[Dialog " + id + "] " + content + " [" + confirmBtnText + "] [" + cancenlBtnText + "]");
  } catch (const std::exception& e) {
    // Finish destroys a dialog that was already instantiated and lets the queue go on. The next
    // dialog is shown inside this call, so its log line comes before this error.
    Finish();
    Logger::Error(e.what());
  }
}

void TipsData::Finish() {
  // Makes repeated calls harmless: a second one would otherwise run Pop again and destroy the
  // object twice.
  if (state == TipsState::Finish) return;
  state = TipsState::Finish;
  // Pop releases the queue's reference, which may be the last one, while `go` is still read
  // afterwards.
  auto keep = shared_from_this();
  // The state is already Finish here, which is what lets Pop remove this head. The next dialog is
  // created before this one's object is destroyed.
  if (TipsManager::IsValid()) TipsManager::Instance()->Pop();
  if (engine::GameObject* g = go.get()) engine::Destroy(g);
}

void TipsData::ConfirmHandler() {
  if (state == TipsState::Finish) return;
  Logger::Infor("[Dialog " + id + "] " + confirmBtnText + " pressed");
  auto keep = shared_from_this();
  try {
    // The action runs while this dialog is still the head. A Push from inside it makes the queue
    // at least two long, so the new dialog waits and is shown by the Finish below rather than on
    // top of this one.
    if (confirmEvent) confirmEvent();
    else if (cancelEvent) cancelEvent();
  } catch (const std::exception& e) {
    // An exception from the action is only logged, so the dialog still closes and the queue is not
    // blocked.
    Logger::Error(e.what());
  }
  Finish();
}

void TipsData::CancelHandler() {
  if (state == TipsState::Finish) return;
  Logger::Infor("[Dialog " + id + "] " + cancenlBtnText + " pressed");
  auto keep = shared_from_this();
  try {
    if (cancelEvent) cancelEvent();
  } catch (const std::exception& e) {
    Logger::Error(e.what());
  }
  Finish();
}

// Fills the handles that Init and DialogButton read, so it has to run before either of them.
void TipsView::Awake() {
  engine::GameObject* go = gameObject();
  tipsContent = ChildComponent<engine::ui::UILabel>(go, "TipsLabel");
  confirmBtn = ChildComponent<engine::ui::UIButton>(go, "Confirm");
  cancelBtn = ChildComponent<engine::ui::UIButton>(go, "Cancel");
  cancelBtnLabel = ChildComponent<engine::ui::UILabel>(go, "Cancel/Label");
  confirmBtnLabel = ChildComponent<engine::ui::UILabel>(go, "Confirm/Label");
  if (engine::Transform* mid = go->transform()->Find("MidPos")) midGo = engine::Handle<engine::GameObject>(mid->gameObject());
}

void TipsView::Init(const std::shared_ptr<TipsData>& data) {
  if (auto* l = tipsContent.get()) l->set_text(data->content);
  // The button callbacks hold the dialog weakly: they don't prolong its life, and a click after it
  // is gone does nothing.
  std::weak_ptr<TipsData> weak = data;
  using engine::ui::EventDelegate;
  if (auto* b = confirmBtn.get())
    EventDelegate::Add(b->onClick, [weak] { if (auto d = weak.lock()) d->ConfirmHandler(); }, data.get(), "ConfirmHandler");
  if (auto* b = cancelBtn.get())
    EventDelegate::Add(b->onClick, [weak] { if (auto d = weak.lock()) d->CancelHandler(); }, data.get(), "CancelHandler");
  if (auto* l = cancelBtnLabel.get()) l->set_text(data->cancenlBtnText);
  if (auto* l = confirmBtnLabel.get()) l->set_text(data->confirmBtnText);
  // The remaining button is Confirm with its own text; ConfirmHandler falls back to the cancel
  // action. Without a "MidPos" child it stays where the template put it.
  if (!data->confirmEvent) {
    if (auto* b = cancelBtn.get()) b->gameObject()->SetActive(false);
    if (auto* b = confirmBtn.get(); b && midGo)
      b->transform()->set_localPosition(midGo->transform()->localPosition());
  }
}

void TipsManager::Push(const std::string& id, const std::string& content, std::function<void()> confirmEvent,
                       std::function<void()> cancelEvent, const std::string& confirmBtnText,
                       const std::string& cancenlBtnText) {
  auto data = std::make_shared<TipsData>();
  data->id = id;
  data->content = content;
  data->confirmEvent = std::move(confirmEvent);
  data->cancelEvent = std::move(cancelEvent);
  data->confirmBtnText = confirmBtnText.empty() ? std::string(Localizable::Confirm) : confirmBtnText;
  data->cancenlBtnText = cancenlBtnText.empty() ? std::string(Localizable::Cancel) : cancenlBtnText;
  data->state = TipsState::Start;
  tipsList.push_back(data);
  // A size of one means nothing was queued before. Otherwise the dialog waits until the Finish of
  // the one ahead reaches it.
  if (tipsList.size() == 1) Pop();
}

// Both tests look at the head afresh. For [A Finish, B Start] A is removed and B shown; for [A
// Showing, B Start] neither applies, so an extra call changes nothing.
void TipsManager::Pop() {
  if (!tipsList.empty() && tipsList.front()->state == TipsState::Finish) tipsList.pop_front();
  if (!tipsList.empty() && tipsList.front()->state == TipsState::Start) tipsList.front()->Show();
}

void TipsManager::DialogButton(const std::string& button) {
  if (tipsList.empty()) {
    Logger::Warning("No dialog on screen for '" + button + "'");
    return;
  }
  const auto& head = tipsList.front();
  TipsView* v = head->view.get();
  engine::ui::UIButton* target = nullptr;
  // An unknown button name, a missing view and a missing button all leave the target null and end
  // in the error below.
  if (v) target = button == "cancel" ? v->cancelBtn.get() : button == "confirm" ? v->confirmBtn.get() : nullptr;
  if (!target) {
    Logger::Error("The dialog on screen has no '" + button + "' button");
    return;
  }
  std::string why = engine::ui::UICamera::QueueClick(target->gameObject());
  if (why.empty()) return;
  // No UI camera can reach the button (a scene without a UI root): press it directly.
  Logger::Warning("The dialog's '" + button + "' button is pressed directly: " + why);
  target->OnClick();
}

}  // namespace tabla
