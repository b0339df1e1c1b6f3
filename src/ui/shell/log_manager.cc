/*
 * Shows logged errors one at a time in a window. The log listener feeds HandleLog, which filters
 * and queues; ShowLog takes the oldest entry and opens a LogView for it. Closing that view asks
 * for the next entry, while clearing drops the rest. isHanding ties the two classes together: it
 * is true while a window is up, and new errors then only join the queue.
 */
#include "ui/shell/log_manager.h"

#include "core/app/tabla_client.h"
#include "core/config/app_const.h"
#include "core/links/content_links.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/input/clipboard.h"
#include "engine/ui/input/ui_camera.h"
#include "engine/ui/input/ui_event_listener.h"
#include "engine/ui/text/ui_label.h"
#include "ui/shell/builtin_templates.h"
#include "ui/shell/imo.h"

namespace tabla {
namespace {

bool WindowEnabled() {
  return AppConst::DebugMode || LocalHotfixLink::Get().isLocalHotfix();
}

// Matched as case-sensitive substrings of the message, not of the stack trace, so "AddData error:
// 5" is dropped too.
constexpr const char* kIgnored[] = {"下载头像失败", "HeardBeatUpdate", "下载分享配置信息失败", "AddData error",
                                    "error[TCP]send packet error"};

}  // namespace

void LogManager::Awake() {
  // Tested once, here: a later change of either setting neither adds nor removes the listener.
  if (!WindowEnabled()) return;
  // The listener holds a handle instead of this, so a call after the component is destroyed finds
  // null and does nothing.
  engine::Handle<LogManager> self(this);
  listener_ = engine::Log::AddListener([self](const engine::LogEntry& e) {
    if (LogManager* m = self.get()) m->HandleLog(e.message, e.stack_trace, e.type);
  });
}

void LogManager::OnDestroy() {
  if (listener_) engine::Log::RemoveListener(listener_);
  listener_ = 0;
}

LogManager* LogManager::OfRoot() {
  TablaClient* client = TablaClient::Instance();
  return client ? client->gameObject()->GetComponent<LogManager>() : nullptr;
}

void LogManager::HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  for (const char* text : kIgnored)
    if (condition.find(text) != std::string::npos) return;
  queueInfos.push_back({condition, stackTrace, type});
  // If errors A and B arrive in turn, A opens a window and B waits until it is closed.
  if (!isHanding) ShowLog();
}

void LogManager::ShowLog() {
  if (queueInfos.empty()) return;
  // Raised before the window is built, so that an error reaching HandleLog meanwhile is queued and
  // does not start a nested ShowLog.
  isHanding = true;
  LogInfo info = queueInfos.front();
  queueInfos.pop_front();
  engine::GameObject* camera = IMO::ChildCamera();
  engine::GameObject* win = InstantiateBuiltin(path, camera ? camera->transform() : nullptr);
  if (!win) {
    // Lowered again so that the next accepted error can retry; entries still queued wait until
    // then.
    isHanding = false;
    return;
  }
  std::string text = std::string(info.type == engine::LogType::Exception ? "Exception" : "Error") + "\n\n" + info.condition + "\n\n" + info.stackTrace;
  // SetText writes through errorTex, which LogView::Awake fills, so Awake must have run by this
  // point.
  if (auto* view = win->GetComponent<LogView>()) view->SetText(text);
}

void LogManager::Clear() {
  queueInfos.clear();
  isHanding = false;
}

void LogView::Awake() {
  auto child = [this](const char* name) {
    engine::Transform* t = transform()->Find(name);
    return engine::Handle<engine::GameObject>(t ? t->gameObject() : nullptr);
  };
  if (engine::Transform* t = transform()->Find("Label")) errorTex = engine::Handle<engine::ui::UILabel>(t->gameObject()->GetComponent<engine::ui::UILabel>());
  btnCopy = child("BtnCopy");
  btnClear = child("BtnClear");
  btnClose = child("BtnClose");
  engine::Handle<LogView> self(this);
  // Shared by the three buttons: a missing one is skipped, and the click handler reaches the view
  // through a handle that may have become empty.
  auto wire = [self](engine::GameObject* go, void (LogView::*fn)()) {
    if (!go) return;
    engine::ui::UIEventListener::Get(go)->onClick.Add(engine::ui::UIEventListener::VoidDelegate::BindCallable([self, fn](engine::GameObject*) {
      if (LogView* v = self.get()) (v->*fn)();
    }));
  };
  wire(btnCopy.get(), &LogView::OnClickClipboard);
  wire(btnClear.get(), &LogView::OnClickClear);
  wire(btnClose.get(), &LogView::OnClickClose);
}

void LogView::SetText(const std::string& text) {
  if (auto* l = errorTex.get()) l->set_text(text);
}

void LogView::OnClickClose() {
  engine::Destroy(gameObject());
  engine::ui::UICamera::ignoreAllEvents = false;
  if (LogManager* m = LogManager::OfRoot()) {
    // Lowered before ShowLog, which returns early on an empty queue; a flag left raised would make
    // HandleLog queue later errors without showing them.
    m->isHanding = false;
    m->ShowLog();
  }
}

void LogView::OnClickClear() {
  engine::Destroy(gameObject());
  engine::ui::UICamera::ignoreAllEvents = false;
  // Unlike closing, this discards the waiting errors: with three queued, none of them opens a
  // window.
  if (LogManager* m = LogManager::OfRoot()) m->Clear();
}

void LogView::OnClickClipboard() {
  if (auto* l = errorTex.get()) engine::ui::Clipboard::set_text(l->text());
}

}  // namespace tabla
