// What the host core and the other layers call of the platform layer: the SDK wrappers, the device
// plugin, the device facade and the app's Java helper class. Defaults (no platform layer): no
// wrappers, API level 0, no crash workaround, no package install, no native events, unlimited free
// disk space, no settings screens, and no Java side (the helper class throws).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/base/link.h"

namespace tabla {

// An SDK wrapper's hooks.
class ISDKBehaviour {
 public:
  virtual ~ISDKBehaviour() = default;
  virtual void OnInit() = 0;
  virtual void OnDestroy() = 0;
  virtual void OnApplicationPause(bool isPause) = 0;
};

class SDKWrappersLink : public Link<SDKWrappersLink> {
 public:
  // The wrapper singletons in start-up order: crash report (BuglyToolkit), attribution
  // (AdjustToolKit), app platform (FirebaseUtils), social network (FBToolKit). They outlive the root.
  virtual std::vector<ISDKBehaviour*> Wrappers() { return {}; }
  // FBToolKit.FacebookActivateApp().
  virtual void FacebookActivateApp() {}
  // FBToolKit.FacebookLogAppEvent(evtName, valToSum, paramsMapJson).
  virtual void FacebookLogAppEvent(const std::string& evtName, float valToSum,
                                   const std::string& paramsMapJson) {
    (void)evtName, (void)valToSum, (void)paramsMapJson;
  }
};

// Tovenkit: the device plugin.
class TovenkitLink : public Link<TovenkitLink> {
 public:
  virtual int GetAPILevel() { return 0; }
  // Throws what the platform throws.
  virtual bool FixAndroidOCrash() { return false; }
  // Tovenkit.Instance.InstallApk(apkPath); throws what the platform throws.
  virtual void InstallApk(const std::string& apkPath) { (void)apkPath; }
};

// One value of a native event map: null, a flag, an integer, a number, a single-precision number
// (written as the shortest text that reads back as the same float) or a text.
using NativeEventValue = std::variant<std::nullptr_t, bool, std::int64_t, double, float, std::string>;
// A native event map in insertion order; its "Method" names the event.
using NativeEventArgs = std::vector<std::pair<std::string, NativeEventValue>>;

// NativeUtils: the device facade.
class NativeUtilsLink : public Link<NativeUtilsLink> {
 public:
  // NativeUtils.CallBackToLua: the map as a JSON object in insertion order to the scripts' native
  // events. Never throws.
  virtual void CallBackToLua(const NativeEventArgs& args) { (void)args; }
  // Bytes free on the device; throws what the platform throws. The default answers from the file
  // system holding the persistent data folder.
  virtual std::int64_t GetFreeDiskSpace();
  // The system settings screen; never throws (a failure is logged).
  virtual void OpenSysSetting() {}
  // This app's page in the system settings; throws what the platform throws.
  virtual void OpenAppDetailsSetting() {}
};

// com.quenlix.util.Util, the app's Java helper class (static calls). Off Android there is no Java side
// and every call throws, as the engine's Java bridge does there.
class JavaUtilLink : public Link<JavaUtilLink> {
 public:
  // RequestRecordPermission(): asks the user for the record-audio permission; no result.
  virtual void RequestRecordPermission() {
    throw std::runtime_error("com.quenlix.util.Util.RequestRecordPermission: no Java side on this platform");
  }
};

}  // namespace tabla
