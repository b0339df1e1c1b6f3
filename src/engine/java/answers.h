// The default answers of the simulated Java side, so that every host operation runs headless. The
// fixture's device facts (with these defaults) decide them:
//   battery 100, wifiState 1, contactList "", notifyEnabled true, location "", gpsEnabled true,
//   androidId "5f1c9e0a2b7d4c31", freeDiskSpace (the data folder's real free space), pickImage and
//   cameraImage "Cancelled" (or a file path), contact {} (sent as OnPickContactFinished), dialogAnswer
//   "Yes", rateAnswer "Later", launchedFromNotification false, locale "PH", languageCode "en",
//   downloadProgress ["0","50","100"] (one a frame), sdkObject true (getSDkObj gives
//   none when false), sdkInitResult 0, scorePageAnswer "true", installedPackages [], permissions
//   {name: granted} (INTERNET, ACCESS_WIFI_STATE and ACCESS_NETWORK_STATE granted by default),
//   grantOnRequest true.
// The clipboard is the engine's (engine/ui/input/clipboard.h). getAPILevel, TryFix and
// getSystemLanguage answer the settings "platform.apiLevel" (0),
// "platform.fixAndroidOCrash" (false) and "platform.systemLanguage" (else the process locale's
// language). Amplitudes outside 0..255 or negative timings make StartVibrator throw, as a device does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/value.h"

namespace engine::java {

class Bridge;
class Fixture;

struct Call {
  const std::string& class_name;
  std::string_view method;
  const std::vector<Value>& args;
  const Value* self;
  Bridge& bridge;
  Fixture& fixture;
};

using Answer = Value (*)(Call& call);

// Null when the member has no answer of its own (it then answers its type's zero: false, 0, null).
Answer FindAnswer(std::string_view class_name, std::string_view method);

// The language of the process locale (LC_ALL, LC_MESSAGES, then LANG), lower case: "fil_PH.UTF-8"
// gives "fil", "C" and "POSIX" give "en"; "" when none is set.
std::string LocaleLanguage();
// Bytes free for this user on the file system of `folder`; 0 when it cannot be asked.
int64_t FreeDiskSpace(const std::filesystem::path& folder);
// Whether the permission is granted in the fixture's table.
bool PermissionGranted(const Fixture& fixture, std::string_view permission);

}  // namespace engine::java
