// LogManager, LogInfo and LogView: the debug window that shows each error and exception of the
// engine log in turn, in debug or local hot-fix builds only.
//
// The manager listens to the log when it is created under that condition. Errors and exceptions
// are queued unless their text contains "下载头像失败", "HeardBeatUpdate", "下载分享配置信息失败",
// "AddData error" or "error[TCP]send packet error"; when no window is open the next is shown: the
// built-in "UI/Reservation/Prefab/LogErrorWin" under IMO.ChildCamera with the text
// "<type>\n\n<message>\n\n<stack trace>". The window's buttons: close (destroy, clear the toolkit's
// ignore-all-events switch, show the next), clear (also empty the queue), copy (the text to the
// clipboard).
#pragma once

#include <deque>
#include <string>

#include "engine/base/log.h"
#include "engine/scene/component.h"

namespace engine::ui {
class UILabel;
}

namespace tabla {

struct LogInfo {
  std::string condition;
  std::string stackTrace;
  engine::LogType type = engine::LogType::Error;
};

class LogManager final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("LogManager")

  static inline std::string path = "UI/Reservation/Prefab/LogErrorWin";
  bool isHanding = false;
  std::deque<LogInfo> queueInfos;

  void ShowLog();
  void Clear();
  void HandleLog(const std::string& condition, const std::string& stackTrace, engine::LogType type);
  // The manager on the root component's object, or null.
  static LogManager* OfRoot();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

class LogView final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("LogView")

  engine::Handle<engine::ui::UILabel> errorTex;
  engine::Handle<engine::GameObject> btnCopy, btnClear, btnClose;

  void SetText(const std::string& text);
  void OnClickClose();
  void OnClickClear();
  void OnClickClipboard();

 protected:
  void Awake() override;
};

}  // namespace tabla
