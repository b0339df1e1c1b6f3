#include "platform/native/native_utils.h"

#include <cmath>

#include "core/base/logger.h"
#include "engine/device/device.h"
#include "engine/java/declarations.h"
#include "platform/native/java_call.h"
#include "platform/native/sdk_mgr.h"
#include "platform/native/text_object.h"

namespace tabla {
namespace {

namespace java = engine::java;
using java::Type;
constexpr const char* kCtr = java::classes::kTovenkitCtr;
constexpr const char* kClipboard = java::classes::kClipboardTools;

java::Value Ctr(std::string_view method, Type result = Type::Void, std::vector<java::Value> args = {}) {
  return CallStaticJava(kCtr, method, result, std::move(args));
}

std::string RemoveSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

void NativeUtilsForAndroid::InitBattery() {
  Ctr("initBattery");
}
void NativeUtilsForAndroid::GetBattleVal() {
  Ctr("getBattery");
}
void NativeUtilsForAndroid::InitWifi() {
  Ctr("initWifi");
}
void NativeUtilsForAndroid::GetWifiVal() {
  Ctr("getWifiState");
}
std::string NativeUtilsForAndroid::GetContact() {
  return Ctr("getContact", Type::String).string();
}
void NativeUtilsForAndroid::OpenPhoneMessage(const std::string& json) {
  Ctr("openPhoneMessage", Type::Void, {JString(json)});
}
void NativeUtilsForAndroid::CopyTextToClipboard(const std::string& input) {
  CallStaticJava(kClipboard, "copyTextToClipboard", Type::Void, {JString(input)});
}
std::string NativeUtilsForAndroid::GetTextFromClipboard() {
  return CallStaticJava(kClipboard, "getTextFromClipboard", Type::String).string();
}
bool NativeUtilsForAndroid::IsNotifyEnabled() {
  return Ctr("isNotifyEnabled", Type::Boolean).boolean();
}
void NativeUtilsForAndroid::Jump2Notification() {
  Ctr("jump2Notification");
}
void NativeUtilsForAndroid::GetLocation() {
  Ctr("GetLocation");
}
void NativeUtilsForAndroid::GetSysLocation() {
  Ctr("getSysLocation");
}
bool NativeUtilsForAndroid::IsGpsEnable() {
  return Ctr("isGpsEnable", Type::Boolean).boolean();
}
void NativeUtilsForAndroid::OpenGPS() {
  Ctr("openGPS");
}
void NativeUtilsForAndroid::OpenSysSetting(const std::string& json) {
  Ctr("openSystemUI", Type::Void, {JString(json)});
}
void NativeUtilsForAndroid::OpenAppDetailsSetting() {
  Ctr("openAppDetailsSetting");
}
std::string NativeUtilsForAndroid::GetIDFA() {
  return Ctr("getAndroidID", Type::String).string();
}
std::int64_t NativeUtilsForAndroid::GetFreeDiskSpace() {
  return Ctr("GetFreeDiskSpace", Type::Long).long_value();
}

void NativeUtils::InitBattery() {
  NativeUtilsForAndroid::InitBattery();
}
float NativeUtils::GetBattleVal() {
  NativeUtilsForAndroid::GetBattleVal();
  return 100;
}
void NativeUtils::InitWifi() {
  NativeUtilsForAndroid::InitWifi();
}
void NativeUtils::GetWifiVal() {
  NativeUtilsForAndroid::GetWifiVal();
}
std::string NativeUtils::GetContact() {
  return NativeUtilsForAndroid::GetContact();
}
void NativeUtils::OpenPhoneMessage(const std::string& number, const std::string& content) {
  NativeUtilsForAndroid::OpenPhoneMessage(WriteEventMap({{"number", number}, {"content", content}}));
}
void NativeUtils::Vibrate() {
  engine::Device::Vibrate();
}
std::string NativeUtils::GetSystemInfo() {
  return RemoveSpaces(engine::Device::deviceModel() + "-" + engine::Device::operatingSystem());
}
void NativeUtils::CopyToClipboard(const std::string& input) {
  NativeUtilsForAndroid::CopyTextToClipboard(input);
}
std::string NativeUtils::GetTextFromClipboard() {
  return NativeUtilsForAndroid::GetTextFromClipboard();
}
bool NativeUtils::IsNotifyEnabled() {
  return NativeUtilsForAndroid::IsNotifyEnabled();
}
void NativeUtils::Jump2Notification() {
  NativeUtilsForAndroid::Jump2Notification();
}
bool NativeUtils::HasAndroidPermission(const std::string& permission) {
  return engine::Device::HasUserAuthorizedPermission(permission);
}
void NativeUtils::PermissionRequest(const std::string& permission) {
  engine::Device::RequestUserPermission(permission);
}
void NativeUtils::GetLocation() {
  NativeUtilsForAndroid::GetLocation();
}
void NativeUtils::GetSysLocation() {
  NativeUtilsForAndroid::GetSysLocation();
}
bool NativeUtils::IsGpsEnable() {
  return NativeUtilsForAndroid::IsGpsEnable();
}
void NativeUtils::OpenGPS() {
  NativeUtilsForAndroid::OpenGPS();
}
void NativeUtils::OpenSysSetting() {
  try {
    NativeUtilsForAndroid::OpenSysSetting(
        WriteEventMap({{"settings", std::string("android.settings.SETTINGS")}}));
  } catch (const std::exception& e) {
    Logger::Error(e.what());
  }
}
void NativeUtils::OpenAppDetailsSetting() {
  NativeUtilsForAndroid::OpenAppDetailsSetting();
}
std::string NativeUtils::GetIDFA() {
  return NativeUtilsForAndroid::GetIDFA();
}
std::string NativeUtils::GetUUID() {
  return NativeUtilsForAndroid::GetIDFA();
}
std::int64_t NativeUtils::GetFreeDiskSpace() {
  return NativeUtilsForAndroid::GetFreeDiskSpace();
}

void NativeUtils::CallBackToLua(const std::optional<NativeEventArgs>& args) {
  try {
    if (!args) {
      Logger::Warning("Arguments or SDKMgr.Instance is null, callback failed!");
      return;
    }
    auto method = std::find_if(args->rbegin(), args->rend(), [](auto& p) { return p.first == "Method"; });
    if (method == args->rend()) {
      Logger::Warning("当前回调参数中找不到NativeEventConst.EVENT_ID_KEY， 回调失败！");
      return;
    }
    // The event's name as the native module reads it from the text: a text as it is, any other
    // value as its JSON.
    const std::string* name = std::get_if<std::string>(&method->second);
    std::string text = WriteEventMap(*args);
    SDKMgr::Instance()->NotifyWritten(name ? *name : WriteEventValue(method->second), text);
  } catch (const std::exception& e) {
    Logger::Warning(e.what());
  }
}

void NativeUtils::CallBackToLua(const std::optional<std::map<std::string, ScriptValue>>& table) {
  if (!table) return CallBackToLua(std::optional<NativeEventArgs>());
  NativeEventArgs args;
  try {
    auto add = [&args](const std::string& key, const ScriptValue& v) {
      if (v.is_nil()) return;
      if (auto flag = v.flag()) {
        args.emplace_back(key, *flag);
      } else if (auto number = v.number()) {
        double n = *number;
        if (std::isfinite(n) && n == std::trunc(n) && std::fabs(n) < 9.007199254740992e15) {
          args.emplace_back(key, static_cast<std::int64_t>(n));
        } else {
          args.emplace_back(key, n);
        }
      } else if (const std::string* text = v.text()) {
        args.emplace_back(key, *text);
      } else {
        throw std::invalid_argument("CallBackToLua: the value of \"" + key +
                                    "\" is not a text, number or flag");
      }
    };
    if (auto it = table->find("Method"); it != table->end()) add(it->first, it->second);
    for (const auto& [key, value] : *table)
      if (key != "Method") add(key, value);
  } catch (const std::exception& e) {
    Logger::Warning(e.what());
    return;
  }
  CallBackToLua(std::optional<NativeEventArgs>(std::move(args)));
}

}  // namespace tabla
