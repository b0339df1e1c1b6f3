/*
 * Runs a staged reachability check behind a dialog and reports its outcome once. Awake binds the
 * label and buttons and hides the action buttons; Start then launches Check, which fills _resDic
 * and the _isConnected flags stage by stage and stops as soon as a stage settles which buttons to
 * show. The button handlers read that same state: OnBtnToSetting picks a page from the flags,
 * while the others go through Finish, which sends _resDic and destroys the object.
 */
#include "net/diagnosis/net_work_detection_view.h"

#include "core/base/logger.h"
#include "core/config/tabla_const.h"
#include "core/links/platform_links.h"
#include "core/text/localizable.h"
#include "core/util/common_utils.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "engine/ui/scroll/ui_table.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/widgets/ui_button.h"
#include "net/diagnosis/net_work_utils.h"
#include "net/http/corvana_http_client.h"

namespace tabla {
namespace {

using engine::ui::EventDelegate;

template <class T>
engine::Handle<T> Child(engine::GameObject* go, const char* path) {
  engine::Transform* t = go->transform()->Find(path);
  // A path that finds nothing gives a handle built from nullptr, which is why the users of these
  // handles test get() first.
  return engine::Handle<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

void SetShown(const engine::Handle<engine::ui::UIButton>& button, bool shown) {
  if (engine::ui::UIButton* b = button.get()) b->gameObject()->SetActive(shown);
}

// The host of "host", "host:port" or "[v6]:port": ICMP has no ports, and a port never resolves.
std::string HostOf(const std::string& server) {
  if (!server.empty() && server.front() == '[') {
    const size_t end = server.find(']');
    // For "[::1]:443" the bracket ends at index 4, so three characters from index 1 give "::1".
    return end == std::string::npos ? server : server.substr(1, end - 1);
  }
  const size_t colon = server.rfind(':');
  // Only a single colon with something after it can start a port: "::1" has two and "host:" has
  // nothing behind it, so both come back whole. The loop then wants digits, so "host:80" gives
  // "host" and "host:8a" stays as it is.
  if (colon == std::string::npos || server.find(':') != colon || colon + 1 == server.size()) return server;
  for (size_t i = colon + 1; i < server.size(); ++i)
    if (server[i] < '0' || server[i] > '9') return server;
  return server.substr(0, colon);
}

std::string Progress(std::string_view text) {
  return "[5991DD]" + std::string(text) + "[-]";
}

std::string Advice(std::string_view text) {
  return "\n[F81A00]" + std::string(text) + "[-]";
}

}  // namespace

// OpenNetworkDetection calls this at each opening; the flag keeps the type from being added to the
// registry twice.
void NetWorkDetectionView::RegisterType() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddComponent<NetWorkDetectionView>();
}

void NetWorkDetectionView::Awake() {
  // Mark returns these two strings, so they have to be built before Check runs.
  _sucStr = "[00FF11]" + std::string(Localizable::Suc) + "[-]";
  _faildStr = "[F81A00]" + std::string(Localizable::Faild) + "[-]";
  engine::GameObject* go = gameObject();
  _tipsContent = Child<engine::ui::UILabel>(go, "ContentLabel");
  _retryBtn = Child<engine::ui::UIButton>(go, "Btns/Confirm");
  _toSettingBtn = Child<engine::ui::UIButton>(go, "Btns/Cancel");
  _closeBtn = Child<engine::ui::UIButton>(go, "CloseBtn");
  _skipBtn = Child<engine::ui::UIButton>(go, "Btns/Skip");
  _btnsGrid = Child<engine::ui::UIGrid>(go, "Btns");
  // The click handlers hold a handle instead of the raw this, so a click that arrives after the
  // view is gone does nothing.
  engine::Handle<NetWorkDetectionView> self(this);
  auto attach = [&](const engine::Handle<engine::ui::UIButton>& button, void (NetWorkDetectionView::*handler)(),
                    const char* name) {
    if (engine::ui::UIButton* b = button.get())
      EventDelegate::Add(b->onClick, [self, handler] { if (auto* v = self.get()) (v->*handler)(); }, this, name);
    else
      Logger::Error(std::string("NetWorkDetectionView: the template has no button for ") + name);
  };
  attach(_retryBtn, &NetWorkDetectionView::OnBtnRetry, "OnBtnRetry");
  attach(_toSettingBtn, &NetWorkDetectionView::OnBtnToSetting, "OnBtnToSetting");
  attach(_closeBtn, &NetWorkDetectionView::OnBtnClose, "OnBtnClose");
  attach(_skipBtn, &NetWorkDetectionView::OnBtnSkip, "OnBtnSkip");
  // Close is not among the buttons Show controls, so the dialog can be left while the check is
  // still running.
  Show(false, false, false);
}

void NetWorkDetectionView::Start() {
  StartCoroutine(Check(), "NetWorkDetectionView.Check");
}

void NetWorkDetectionView::Show(bool retry, bool setting, bool skip) {
  SetShown(_retryBtn, retry);
  SetShown(_toSettingBtn, setting);
  SetShown(_skipBtn, skip);
  // The grid is laid out after the buttons change, so that it arranges the new set.
  if (engine::ui::UIGrid* grid = _btnsGrid.get()) grid->Reposition();
}

void NetWorkDetectionView::Append(std::string_view text) {
  if (engine::ui::UILabel* label = _tipsContent.get()) label->set_text(label->text() + std::string(text));
}

engine::Routine NetWorkDetectionView::Check() {
  if (engine::ui::UILabel* label = _tipsContent.get()) label->set_text(Progress(Localizable::WaitingTips));
  // The pause lets the waiting text be drawn; without it the next set_text would replace it in the
  // same step.
  co_await engine::WaitForSecondsRealtime(0.1);

  _isConnectedNetwork = NetWorkUtils::IsConnectedNetwork();
  _resDic["network"] = _isConnectedNetwork ? "0" : "-1";
  if (engine::ui::UILabel* label = _tipsContent.get())
    label->set_text("[5991DD]" + std::string(Localizable::NetworkReachable) + "..." + Mark(_isConnectedNetwork) + "\n");
  if (!_isConnectedNetwork) {
    Append(Advice(Localizable::NoNetWorkTips));
    Show(false, true, false);
    co_return;
  }

  // A time of 35 gives "35". A name that resolved but got no reply has time -1 and an empty error,
  // so its entry is "".
  auto outcome = [](int time, const std::string& error) { return time > 0 ? std::to_string(time) : error; };
  // The returned callback writes to Check's locals by reference. They live in the coroutine frame,
  // and PingCheck calls back before the co_await on it ends.
  auto into = [](int& time, std::string& error) {
    return [&time, &error](int t, const std::string& e) {
      time = t;
      error = e;
    };
  };
  int time = -1;
  std::string error;
  co_await NetWorkUtils::PingCheck(HostOf(TablaConst::HotUpdateURLHost()), into(time, error));
  _isConnectedServer = time > 0;
  Append(std::string(Localizable::ServerReachable) + "..." + Mark(_isConnectedServer) + "\n");
  _resDic["server"] = outcome(time, error);
  if (_isConnectedServer) {
    Show(true, false, false);
    co_return;
  }

  const std::string reference =
      engine::Settings::Global().GetString(kReferenceHostSetting, kReferenceHostDefault);
  // Reusing time and error is fine because PingCheck overwrites both through the callback before
  // they are read again.
  co_await NetWorkUtils::PingCheck(reference, into(time, error));
  _isConnectedGoogle = time > 0;
  Append(std::string(Localizable::GoogleReachable) + "..." + Mark(_isConnectedGoogle) + "\n");
  _resDic["google"] = outcome(time, error);
  if (_isConnectedGoogle) {
    Show(true, false, _canSkip);
    CommonUtils::ReportException("NetworkException", _resDic.dump(), "NetWorkChekView");
    SDKWrappersLink::Get().FacebookLogAppEvent("qx_con_server_error", 0, "");
  } else {
    Append(Advice(Localizable::NoNetWorkPermissionTips));
    Show(false, true, false);
  }
}

void NetWorkDetectionView::OnBtnToSetting() {
  // This test comes first because without a network Check stops before the pings, which leaves the
  // other two flags false as well.
  if (!_isConnectedNetwork) {
    NativeUtilsLink::Get().OpenSysSetting();
  } else if (!_isConnectedServer && !_isConnectedGoogle) {
    NativeUtilsLink::Get().OpenAppDetailsSetting();
  }
}

void NetWorkDetectionView::Finish(const char* button) {
  // A further click before the object is gone stops here, so one dialog delivers one result.
  if (finished_) return;
  finished_ = true;
  _resDic["btn"] = button;
  // Leaving early sends what is there so far: after the network stage alone, closing gives
  // {"network":"0","btn":"close"}.
  const std::string result = _resDic.dump();
  net::CorvanaHttpClient& http = *net::CorvanaHttpClient::Instance();
  if (!http.ReceiveNetDetectionHandler.empty())
    http.ReceiveNetDetectionHandler.InvokeLogged("CorvanaHttpClient.ReceiveNetDetectionHandler", result);
  engine::Destroy(gameObject());
}

}  // namespace tabla
