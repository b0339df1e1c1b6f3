// NetWorkDetectionView: the network diagnosis dialog (the template "UI/Reservation/Prefab/
// UINetWorkDetection", opened by NetWorkUtils::OpenNetworkDetection). One frame after it is made it
// checks, one after the other, the device's network, a ping of the game's API server
// (TablaConst::HotUpdateURLHost without a ":port") and a ping of the reference host (the setting
// "net.diagnosisReferenceHost"), writing coloured progress lines and showing the buttons that fit:
// no network: settings; server up: retry; server down, reference up: retry (and skip when canSkip),
// with a crash report and the app event "qx_con_server_error"; both down: settings.
//
// Retry, close and skip add "btn" to the result ({"network", "server", "google"} as far as checked),
// hand its JSON to the HTTP client's ReceiveNetDetectionHandler and destroy the dialog; the check
// runs on the dialog, so it ends with it. Settings opens the system settings (no network) or the
// app's settings page (neither host answered). Waits are in real time.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine::ui {
class UIButton;
class UIGrid;
class UILabel;
}  // namespace engine::ui

namespace tabla {

class NetWorkDetectionView final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("NetWorkDetectionView")

  static constexpr const char* kReferenceHostSetting = "net.diagnosisReferenceHost";
  static constexpr const char* kReferenceHostDefault = "probe.reference.example";

  bool canSkip() const { return _canSkip; }
  void set_canSkip(bool value) { _canSkip = value; }
  // The result so far, as delivered.
  std::string ResultJson() const { return _resDic.dump(); }

  void OnBtnRetry() { Finish("retry"); }
  void OnBtnClose() { Finish("close"); }
  void OnBtnSkip() { Finish("skip"); }
  void OnBtnToSetting();

  static void RegisterType();

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::Routine Check();
  void Show(bool retry, bool setting, bool skip);
  void Append(std::string_view text);
  void Finish(const char* button);
  std::string Mark(bool ok) const { return ok ? _sucStr : _faildStr; }

  engine::Handle<engine::ui::UILabel> _tipsContent;
  engine::Handle<engine::ui::UIButton> _retryBtn, _toSettingBtn, _closeBtn, _skipBtn;
  engine::Handle<engine::ui::UIGrid> _btnsGrid;
  nlohmann::ordered_json _resDic = nlohmann::ordered_json::object();
  bool _isConnectedNetwork = false, _isConnectedServer = false, _isConnectedGoogle = false;
  std::string _sucStr, _faildStr;
  bool _canSkip = false;
  bool finished_ = false;
};

}  // namespace tabla
