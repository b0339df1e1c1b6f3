// FixedTexts: the host's fixed English texts of the start-up and its dialogs (the scripts reach
// them as Localizable's constants).
#pragma once

#include <string_view>

namespace tabla {

// The views point at string literals, so they stay valid for the whole run and may be kept without
// copying. Static constexpr members are implicitly inline, so no separate definition is needed.
// Code that wants a std::string must convert explicitly.
struct FixedTexts {
  // AppRunState::OnEnter passes the Localizable constant of this name as the dialog text, so the
  // dialog shows it in place of the exception message, which goes to the log and the crash report.
  static constexpr std::string_view InitFaild = "Failed initialization! Code:";
  static constexpr std::string_view Confirm = "Confirm";
  static constexpr std::string_view Cancel = "Cancel";
  static constexpr std::string_view VFileNotFound = "Version file not found";
  static constexpr std::string_view SpaceNoEnough = "Device space insufficient!";
  static constexpr std::string_view DecompressFileError = "File Error!";
  static constexpr std::string_view NetworkDetection = "Network Detection";
  static constexpr std::string_view NetworkReachable = "Network reachable";
  static constexpr std::string_view ServerReachable = "Server reachable";
  static constexpr std::string_view GoogleReachable = "Google reachable";
  static constexpr std::string_view Suc = "suc";
  static constexpr std::string_view Faild = "faild";
  static constexpr std::string_view NoNetWorkTips =
      "Tips:Make sure the network is valid before trying again.";
  static constexpr std::string_view NoNetWorkPermissionTips =
      "Tips:Make sure that Network Permissions is turned on or Switch Network Retry.";
  static constexpr std::string_view WaitingTips = "waiting...";

};

}  // namespace tabla
