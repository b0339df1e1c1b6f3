// Localizable: the texts the host shows before the scripts run. Keyed texts are looked up in the
// player's language (MultiLanguageUtil::GetCSLocalizableText(GetPlayerLanguageShort(), key, true))
// and are empty when the key or the language file is missing; the others are fixed English texts.
//
// Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "core/base/fixed_texts.h"
#include "core/config/game_state_type.h"

namespace tabla {

class Localizable {
 public:
  static constexpr std::string_view InitFaild = FixedTexts::InitFaild;
  static constexpr std::string_view Confirm = FixedTexts::Confirm;
  static constexpr std::string_view Cancel = FixedTexts::Cancel;
  static constexpr std::string_view VFileNotFound = FixedTexts::VFileNotFound;
  static constexpr std::string_view SpaceNoEnough = FixedTexts::SpaceNoEnough;
  static constexpr std::string_view DecompressFileError = FixedTexts::DecompressFileError;
  static constexpr std::string_view NetworkDetection = FixedTexts::NetworkDetection;
  static constexpr std::string_view NetworkReachable = FixedTexts::NetworkReachable;
  static constexpr std::string_view ServerReachable = FixedTexts::ServerReachable;
  static constexpr std::string_view GoogleReachable = FixedTexts::GoogleReachable;
  static constexpr std::string_view Suc = FixedTexts::Suc;
  static constexpr std::string_view Faild = FixedTexts::Faild;
  static constexpr std::string_view NoNetWorkTips = FixedTexts::NoNetWorkTips;
  static constexpr std::string_view NoNetWorkPermissionTips = FixedTexts::NoNetWorkPermissionTips;
  static constexpr std::string_view WaitingTips = FixedTexts::WaitingTips;

  static std::string GoDownLoad() { return Text("GoDownLoad"); }
  static std::string ExitGame() { return Text("ExitGame"); }
  static std::string Update() { return Text("Update"); }
  static std::string Retry() { return Text("Retry"); }
  static std::string AppOutDate() { return Text("AppOutDate"); }
  static std::string NewVersionApp() { return Text("NewVersionApp"); }
  static std::string Skip() { return Text("Skip"); }
  static std::string InitError() { return Text("InitError"); }
  static std::string NetWorkError() { return Text("NetWorkError"); }
  static std::string UpgradeError() { return Text("UpgradeError"); }
  static std::string ZipError() { return Text("ZipError"); }
  static std::string DownLoadTips() { return Text("DownLoadTips"); }
  static std::string UseFlow() { return Text("UseFlow"); }
  static std::string Tips() { return Text("Tips"); }
  static std::string PCConnectAdministrator() { return Text("Cancel"); }

  // AppStartup: "CheckingVersion", AppUpdate: "Updating", AppRun: "Loading"; other values: empty.
  static std::string GetGameStateStr(GameStateType type);
  // The "UpgradeTips" text as a format with {0} = size.
  static std::string GetHotUpgradeTips(std::string_view size);
  // "{0} ({1}/11)" with the start-up caption and the step.
  static std::string GetVersionCheckStr(int step);
  // "{0} ({1}/1)" with the update caption and the step.
  static std::string GetUpdateCheckStr(int step);

  // The keyed text in the player's language.
  static std::string Text(std::string_view key);
};

}  // namespace tabla
