// The least of the native bridge that the content layer needs on this host: NativeUtils.CallBackToLua
// (a map as a compact JSON object, keys in insertion order, to the native module's event road),
// SDKMgr.RegisterOperateType (the scripts' registration for an event name) and the device plugin's
// InstallApk, which records the package's path.
#pragma once

#include <string>
#include <vector>

namespace engine::lua {
class State;
}

namespace tabla {

class SDKMgr {
 public:
  // Registers the script event id for the event name with the native module.
  static void RegisterOperateType(const std::string& type, const std::string& id);
};

class InstalledPackages {
 public:
  // The paths InstallApk was given, in order; each is also logged.
  static std::vector<std::string>& Paths();
};

void InstallNativeBridgeLinks();
void BindNativeBridge(engine::lua::State& state);

}  // namespace tabla
