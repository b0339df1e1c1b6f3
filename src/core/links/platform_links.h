// What the host core calls of the platform layer: the SDK wrappers and the device plugin. Defaults:
// no wrappers, API level 0 and no crash workaround (a host that is not an Android device).
#pragma once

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

}  // namespace tabla
