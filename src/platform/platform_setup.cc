#include "platform/platform_setup.h"

#include <memory>

#include "core/links/platform_links.h"
#include "engine/scene/type_registry.h"
#include "platform/crash_report_file.h"
#include "platform/native_bridge_minimal.h"
#include "platform/sdk_utils.h"
#include "platform/sdk_wrappers.h"
#include "platform/tovenkit.h"

namespace tabla {
namespace {

class WrappersLink final : public SDKWrappersLink {
 public:
  std::vector<ISDKBehaviour*> Wrappers() override {
    return {BuglyToolkit::Instance(), AdjustToolKit::Instance(), FirebaseUtils::Instance(),
            FBToolKit::Instance()};
  }
  void FacebookActivateApp() override { FBToolKit::FacebookActivateApp(); }
};

class DevicePluginLink final : public TovenkitLink {
 public:
  int GetAPILevel() override { return Tovenkit::Instance()->GetAPILevel(); }
  bool FixAndroidOCrash() override { return Tovenkit::Instance()->FixAndroidOCrash(); }
};

}  // namespace

void RegisterPlatformTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::TypeRegistry::AddComponent<Tovenkit>();
}

void InstallPlatformLinks() {
  SDKWrappersLink::Install(std::make_shared<WrappersLink>());
  TovenkitLink::Install(std::make_shared<DevicePluginLink>());
  CrashReportFile::Install();
  SDKUtils::Install();
  InstallNativeBridgeLinks();
}

}  // namespace tabla
