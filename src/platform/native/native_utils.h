// NativeUtils: the static device facade of the scripts and a few host components. Each operation uses
// an engine device service or makes one static Java call through NativeUtilsForAndroid (the class
// handle opened per call and released also on a throw, which reaches the caller; only
// OpenSysSetting catches and logs). CallBackToLua raises a native event from a map.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/base/script_value.h"
#include "core/links/platform_links.h"

namespace tabla {

class NativeUtilsForAndroid {
 public:
  static void InitBattery();
  static void GetBattleVal();
  static void InitWifi();
  static void GetWifiVal();
  static std::string GetContact();
  static void OpenPhoneMessage(const std::string& json);
  static void CopyTextToClipboard(const std::string& input);
  static std::string GetTextFromClipboard();
  static bool IsNotifyEnabled();
  static void Jump2Notification();
  static void GetLocation();
  static void GetSysLocation();
  static bool IsGpsEnable();
  static void OpenGPS();
  static void OpenSysSetting(const std::string& json);
  static void OpenAppDetailsSetting();
  static std::string GetIDFA();
  static std::int64_t GetFreeDiskSpace();
};

class NativeUtils {
 public:
  static void InitBattery();
  static float GetBattleVal();
  static void InitWifi();
  static void GetWifiVal();
  static std::string GetContact();
  static void OpenPhoneMessage(const std::string& number, const std::string& content);
  static void SaveToKeychain(const std::string& key, const std::string& data) { (void)key, (void)data; }
  static std::optional<std::string> LoadFromKeychain(const std::string& key) {
    (void)key;
    return std::nullopt;
  }
  static void DeleteFromKeychain(const std::string& service) { (void)service; }
  static void TakePhoto() {}
  static void LocalPhoto() {}
  static void Vibrate();
  static std::string GetSystemInfo();
  static void CopyToClipboard(const std::string& input);
  static std::string GetTextFromClipboard();
  static bool IsNotifyEnabled();
  static void Jump2Notification();
  static bool HasAndroidPermission(const std::string& permission);
  static void PermissionRequest(const std::string& permission);
  static void GetLocation();
  static void GetSysLocation();
  static bool IsGpsEnable();
  static void OpenGPS();
  static void OpenSysSetting();
  static void OpenAppDetailsSetting();
  static std::string GetIDFA();
  static std::string GetUUID();
  static std::int64_t GetFreeDiskSpace();

  // The map as compact JSON in insertion order to SDKMgr.Instance.AndroidNotifyHandle. A null map
  // or one without "Method" logs a warning; any failure, a script error included, is logged as a
  // warning and nothing reaches the caller.
  static void CallBackToLua(const std::optional<NativeEventArgs>& args);
  // From the scripts: a table, "Method" first, then the other keys in byte order. Integral numbers
  // are written as integers; a nested table is an error (logged as the others are).
  static void CallBackToLua(const std::optional<std::map<std::string, ScriptValue>>& args);
};

}  // namespace tabla
