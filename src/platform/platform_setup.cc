/*
 * Joins the platform layer to the engine and the core. RegisterPlatformTypes makes the component
 * types known to the engine once, and InstallPlatformLinks hands the core small adapter objects
 * whose methods forward to the toolkits, Tovenkit, NativeUtils and the Java side. The adapters
 * hold no state of their own; what they reach lives in singletons or static functions. The same
 * install step sets the microphone gate and lets the crash reporter and SDKUtils install
 * themselves.
 */
#include "platform/platform_setup.h"

#include <memory>

#include "core/links/platform_links.h"
#include "engine/audio/microphone.h"
#include "engine/device/device.h"
#include "engine/java/answers.h"
#include "engine/java/declarations.h"
#include "engine/scene/application.h"
#include "engine/scene/type_registry.h"
#include "engine/sdk/attribution.h"
#include "platform/native/java_call.h"
#include "platform/native/native_utils.h"
#include "platform/native/sdk_mgr.h"
#include "platform/sdk/adjust_toolkit.h"
#include "platform/sdk/bugly_toolkit.h"
#include "platform/sdk/firebase_utils.h"
#include "platform/sdk/iap_manager.h"
#include "platform/sdk/fb_toolkit.h"
#include "platform/sdk/fb_wrapper.h"
#include "platform/sdk_utils.h"
#include "platform/services/apple.h"
#include "platform/services/ipush.h"
#include "platform/services/kestro_gps_server.h"
#include "platform/services/shake_player.h"
#include "platform/services/vibrations.h"
#include "platform/tovenkit/tovenkit.h"

namespace tabla {
namespace {

class WrappersLink final : public SDKWrappersLink {
 public:
  // Builds a new list at each call from the toolkits' singletons, with the crash reporter first.
  std::vector<ISDKBehaviour*> Wrappers() override {
    return {BuglyToolkit::Instance(), AdjustToolKit::Instance(), FirebaseUtils::Instance(),
            FBToolKit::Instance()};
  }
  void FacebookActivateApp() override { FBToolKit::FacebookActivateApp(); }
  void FacebookLogAppEvent(const std::string& evtName, float valToSum,
                           const std::string& paramsMapJson) override {
    FBToolKit::FacebookLogAppEvent(evtName, valToSum, paramsMapJson);
  }
};

class DevicePluginLink final : public TovenkitLink {
 public:
  int GetAPILevel() override { return Tovenkit::Instance()->GetAPILevel(); }
  bool FixAndroidOCrash() override { return Tovenkit::FixAndroidOCrash(); }
  void InstallApk(const std::string& apkPath) override { Tovenkit::Instance()->InstallApk(apkPath); }
};

class DeviceFacadeLink final : public NativeUtilsLink {
 public:
  void CallBackToLua(const NativeEventArgs& args) override {
    // Copies the map into a filled optional, the form NativeUtils is given here.
    NativeUtils::CallBackToLua(std::optional(args));
  }
  // Off Android there is no Java side to ask; the data folder's file system answers.
  std::int64_t GetFreeDiskSpace() override {
    if (!engine::Application::isAndroid())
      return engine::java::FreeDiskSpace(engine::Application::persistentDataPath());
    return NativeUtils::GetFreeDiskSpace();
  }
  void OpenSysSetting() override { NativeUtils::OpenSysSetting(); }
  void OpenAppDetailsSetting() override { NativeUtils::OpenAppDetailsSetting(); }
};

class JavaUtil final : public JavaUtilLink {
 public:
  void RequestRecordPermission() override {
    // Nothing comes back from this request; RecordPermitted looks up the permission state for
    // itself.
    CallStaticJava(engine::java::classes::kUtil, "RequestRecordPermission");
  }
};

// On Android the microphones are there only while the user grants the record permission.
bool RecordPermitted() {
  // Off Android the first test already gives true, so the permission is not looked up there.
  return !engine::Application::isAndroid() ||
         engine::Device::HasUserAuthorizedPermission("android.permission.RECORD_AUDIO");
}

}  // namespace

void RegisterPlatformTypes() {
  // The flag is set before the registrations run, so a second call returns at once, even if the
  // first one ended in an exception.
  static bool done = false;
  if (done) return;
  done = true;
  SDKMgr::RegisterType();
  Tovenkit::RegisterType();
  engine::sdk::AttributionComponent::RegisterType();
  AdjustComponent::RegisterType();
  Apple::RegisterType();
  FBWrapper::RegisterType();
  VibrationsEffectShowLua::RegisterType();
  IPush::RegisterType();
  IAPManager::RegisterType();
  Lumeno::TablaShake::TShakeData::RegisterType();
  engine::TypeRegistry::AddComponent<KestroGPSServer>();
}

// Has no guard like the one in RegisterPlatformTypes: each call makes new link objects and
// installs them again.
void InstallPlatformLinks() {
  SDKWrappersLink::Install(std::make_shared<WrappersLink>());
  TovenkitLink::Install(std::make_shared<DevicePluginLink>());
  NativeUtilsLink::Install(std::make_shared<DeviceFacadeLink>());
  JavaUtilLink::Install(std::make_shared<JavaUtil>());
  // The gate gets the function and not an answer worked out now, so a permission granted after
  // start-up can still count.
  engine::Microphone::SetPermissionGate(&RecordPermitted);
  BuglyToolkit::Install();
  SDKUtils::Install();
}

}  // namespace tabla
