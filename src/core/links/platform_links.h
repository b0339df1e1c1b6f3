// What the host core calls of the platform layer: the SDK wrappers, the device plugin and the app's
// Java helper class. Defaults: no wrappers, API level 0, no crash workaround and no Java side (a host
// that is not an Android device).
#pragma once

#include <cstdint>
#include <stdexcept>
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
};

// Tovenkit: the device plugin.
class TovenkitLink : public Link<TovenkitLink> {
 public:
  virtual int GetAPILevel() { return 0; }
  // Throws what the platform throws.
  virtual bool FixAndroidOCrash() { return false; }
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

// NativeUtils: the device facade. The default answers from the file system holding the persistent
// data folder.
class NativeUtilsLink : public Link<NativeUtilsLink> {
 public:
  // Bytes free on the device; throws what the platform throws.
  virtual std::int64_t GetFreeDiskSpace();
};

}  // namespace tabla
