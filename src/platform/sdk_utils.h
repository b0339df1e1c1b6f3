// SDKUtils: the scripts' and the host's static facade over the platform SDK object, made on first
// use: SDKForAndroid on Android, the neutral SDKBase elsewhere. GoogleLoginUtil: Google sign-in
// through a freshly fetched SDK object, Android only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk_base.h"

namespace tabla {

class SDKUtils {
 public:
  static SDKBase* sdk();

  static int Init();
  static int InitSDK(const std::string& jsonData);
  static void Login(const std::string& jsonData);
  static void Logout(const std::string& jsonData);
  static void SetDebugLevel(int level);
  static void Pay(const std::string& jsonData);
  static void SubmitExtendData(const std::string& jsonData);
  static void CreateFloatButton(const std::string& jsonData);
  static void DestoryFloatButton(const std::string& jsonData);
  static void ShareBySystem(const std::string& jsonData);
  static void ShareToApp(const std::string& jsonData);
  static void CustomShare(const std::string& text);
  static void Contact(const std::string& jsonData);
  static void GotoScorePage(const std::string& appId);
  static void GetProductDetail(const std::string& productNos);
  static void ExitGame(const std::string& jsonData);
  static std::string GetSystemLanguage();
  static bool IsInstalled(const std::string& packageName);
  static bool StartVibrator(const std::vector<std::int64_t>& timings,
                            const std::vector<std::int32_t>& amplitudes, std::int32_t repeat);
  static bool StartVibratorOnce(std::int64_t milliseconds, std::int32_t amplitude);
  static void StopVibrate();

  // Makes the system language the core reads (core/text/system_language.h) the SDK's on Android and
  // the setting "platform.systemLanguage" or the process locale's language elsewhere.
  static void Install();
  // Tests: the next use makes a new SDK object.
  static void Reset();
};

class GoogleLoginUtil {
 public:
  static void GoogleLogin();
  static void GoogleLogout();
};

}  // namespace tabla
