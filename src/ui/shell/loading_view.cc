/*
 * Drives the loading screen from a progress event. Awake resolves the child widgets into handles
 * and fills the version label; OnEnable and OnDisable then bracket the time in which updates
 * arrive. A widget that was not found leaves its handle empty, and the code using it skips that
 * part.
 */
#include "ui/shell/loading_view.h"

#include "core/app/tabla_client.h"
#include "core/config/app_const.h"
#include "core/config/app_data.h"
#include "core/config/channel_data.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text/ui_label.h"
#include "engine/ui/widgets/ui_slider.h"
#include "ui/shell/builtin_templates.h"

namespace tabla {
std::string LoadingView::VersionText() {
  auto channel = AppData::ChannelData();
  if (!channel) return {};
  std::string edition = channel->ModuleCtl != 0 ? "Standard" : "Elite";
  if (AppConst::DebugMode) return "V" + channel->Version + "_DEV_" + edition;
  // A stored revision wins over the channel's own. With Version 1.2.0, Branch main, Svn 345,
  // ModuleCtl 1 and nothing stored, the result is V1.2.0_main_345_Standard.
  int revision = PersistentDataMgr::GetInt(TablaConst::SvnVersionKey, channel->Svn);
  return "V" + channel->Version + "_" + channel->Branch + "_" + std::to_string(revision) + "_" + edition;
}

void LoadingView::Awake() {
  engine::GameObject* go = gameObject();
  progressTips = ChildComponent<engine::ui::UILabel>(go, "ContentPanel/Label");
  progressBar = ChildComponent<engine::ui::UISlider>(go, "ContentPanel/Progress");
  versionLabel = ChildComponent<engine::ui::UILabel>(go, "ContentPanel/Version");
  // Without a channel record VersionText gives an empty string, so the test keeps the label's
  // existing text.
  if (auto* label = versionLabel.get(); label && AppData::ChannelData()) label->set_text(VersionText());
}

void LoadingView::OnEnable() {
  TablaClient::updateProgress.Add(this, &LoadingView::UpdateInfoAndProgress);
}

void LoadingView::OnDisable() {
  // Must name the same object and method as the Add in OnEnable, or the subscription would outlast
  // the enabled state.
  TablaClient::updateProgress.Remove(this, &LoadingView::UpdateInfoAndProgress);
}

void LoadingView::UpdateInfoAndProgress(const std::string& info, float progress, bool isDownload,
                                        const std::string& sizeStr, const std::string& speedStr) {
  std::string caption = info;
  if (auto* bar = progressBar.get()) {
    // Progress -1 hides the bar and keeps its old value; 0 shows it empty.
    bar->gameObject()->SetActive(progress >= 0);
    if (progress >= 0) bar->set_value(progress);
  }
  if (isDownload) {
    // A download drops info altogether: sizeStr "3/10MB" with an empty speedStr shows just
    // "3/10MB".
    caption = sizeStr;
    if (!speedStr.empty()) caption += "\xEF\xBC\x88" + speedStr + "\xEF\xBC\x89";
  }
  if (auto* label = progressTips.get()) label->set_text(caption);
}

}  // namespace tabla
