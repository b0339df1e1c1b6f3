// LoadingView: the loading screen's component. When created it finds "ContentPanel/Label" (the
// caption), "ContentPanel/Progress" (a slider) and "ContentPanel/Version", and writes the version
// label from the channel record: "V{version}_DEV_{edition}" in a debug build, else
// "V{version}_{branch}_{revision}_{edition}" (revision: the preference SvnVersionKey, default the
// channel's Svn; edition: "Standard" when ModuleCtl is not 0, else "Elite"). While enabled it listens
// to TablaClient.updateProgress.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine::ui {
class UILabel;
class UISlider;
}  // namespace engine::ui

namespace tabla {

class LoadingView final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("LoadingView")

  engine::Handle<engine::ui::UILabel> progressTips;
  engine::Handle<engine::ui::UISlider> progressBar;
  engine::Handle<engine::ui::UILabel> versionLabel;

  // The caption, and the bar when progress >= 0 (hidden below); a download shows sizeStr followed by
  // "（speedStr）" (full-width brackets) when the speed text is not empty.
  void UpdateInfoAndProgress(const std::string& info, float progress, bool isDownload, const std::string& sizeStr,
                             const std::string& speedStr);
  static std::string VersionText();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace tabla
