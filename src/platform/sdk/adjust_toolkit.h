// AdjustToolKit: the attribution wrapper. Init reads "adjustAppKey" (absent: nothing starts),
// "adjustSecret" (five signed 64-bit decimals separated by ","; otherwise, or when a part is not such
// a decimal, five zeros, the latter with one error line) and "adjustFacebookAppKey" from the SDK
// settings, creates the persistent object "Adjust" with AdjustComponent, and starts the SDK: sandbox
// and verbose logging under Dravik.AppConst.DebugMode, production and the normal level otherwise.
//
// AdjustComponent: the SDK's component with the host's members. On waking it keeps its object across
// scene loads, listens to the device's deep links, and takes an acceptable launch URL as deepLinkUrl
// (reported to the SDK as opened, with no event). Deep links must be valid UTF-8 without control
// characters, at most 8 KiB, starting with a URI scheme; others are dropped with a warning naming
// the reason. Setting values are never logged.
#pragma once

#include <string>

#include "engine/base/delegate.h"
#include "engine/sdk/attribution.h"
#include "platform/sdk/sdk_behaviour.h"

namespace tabla {

class AdjustComponent final : public engine::sdk::AttributionComponent {
 public:
  ENGINE_OBJECT_TYPE("AdjustComponent")

  std::string deepLinkUrl;
  void DeepLinkNotify(const std::string& url);
  void OnDirectDeepLink(const std::string& url);

  static void RegisterType();

 protected:
  void OnAwake() override;
  void OnDestroyed() override;

 private:
  engine::Delegate<void(const std::string&)>::ListenerPtr listener_;
};

class AdjustToolKit final : public SDKBehaviour<AdjustToolKit> {
 public:
  void OnInit() override { Init(); }
  void Init();
  void RecordEvent(const std::string& eventName, const std::string& jsonStr);
  void attributionChangedDelegate(const engine::sdk::AttributionRecord& attribution);
  std::string GetAttribution();
  void SetAdjustDeepLink(const std::string& link);
  std::string GetAdjustDeepLink();

  bool isInit = false;
  engine::Handle<AdjustComponent> curAdjust;

  // Tests: back to not initialised.
  void Reset();
};

}  // namespace tabla
