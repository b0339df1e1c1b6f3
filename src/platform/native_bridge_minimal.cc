/*
 * Connects the core's native links and the Lua scripts to the native module. NativeEvents dumps an
 * event map as JSON for NotifyHandle, while the bound RegisterOperateType passes a script's
 * registration to the same module.
 */
#include "platform/native_bridge_minimal.h"

#include <nlohmann/json.hpp>

#include "core/app/tabla_client.h"
#include "core/base/logger.h"
#include "core/links/platform_links.h"
#include "core/modules/native_module.h"
#include "engine/lua/binding.h"
#include "platform/tovenkit.h"

namespace tabla {
namespace {

// Looked up anew at each call and null while there is no client root, so callers test it and
// otherwise drop their event or registration silently.
NativeModule* Native() {
  TablaClient* root = TablaClient::Instance();
  return root ? root->FindModule<NativeModule>("NativeModule") : nullptr;
}

class NativeEvents final : public NativeUtilsLink {
 public:
  void CallBackToLua(const NativeEventArgs& args) override {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Assigning by key means that a repeated key would keep its first place and take the later
    // value.
    for (const auto& [key, value] : args) std::visit([&](const auto& v) { json[key] = v; }, value);
    // dump throws on text that is not valid UTF-8; the error is logged and the caller goes on.
    try {
      if (NativeModule* native = Native()) native->NotifyHandle(json.dump());
    } catch (const std::exception& e) {
      Logger::Error(std::string("NativeUtils.CallBackToLua: ") + e.what());
    }
  }
};

class DevicePlugin final : public TovenkitLink {
 public:
  int GetAPILevel() override { return Tovenkit::Instance()->GetAPILevel(); }
  bool FixAndroidOCrash() override { return Tovenkit::Instance()->FixAndroidOCrash(); }
  void InstallApk(const std::string& apkPath) override {
    InstalledPackages::Paths().push_back(apkPath);
    Logger::Warning("Tovenkit.InstallApk " + apkPath);
  }
};

}  // namespace

void SDKMgr::RegisterOperateType(const std::string& type, const std::string& id) {
  if (NativeModule* native = Native()) native->RegisterOperationType(type, id);
}

std::vector<std::string>& InstalledPackages::Paths() {
  // Built on first use and shared by reference, so InstallApk appends to the same list that
  // readers see.
  static std::vector<std::string> paths;
  return paths;
}

void InstallNativeBridgeLinks() {
  NativeUtilsLink::Install(std::make_shared<NativeEvents>());
  TovenkitLink::Install(std::make_shared<DevicePlugin>());
}

void BindNativeBridge(engine::lua::State& state) {
  engine::lua::Binder bind(state);
  bind.Class<SDKMgr>("SDKMgr").StaticMethod<&SDKMgr::RegisterOperateType>("RegisterOperateType");
}

}  // namespace tabla
