/*
 * Static facade over one lazily made SDK object. The SDKUtils operations ask sdk() for the object
 * and forward to it, so whichever runs first picks the platform class and creates it; the object
 * then lives until Reset. Google sign-in bypasses it and fetches the Java object anew for each
 * call.
 */
#include "platform/sdk_utils.h"

#include "core/text/system_language.h"
#include "engine/java/answers.h"
#include "engine/java/declarations.h"
#include "engine/scene/application.h"
#include "engine/storage/settings.h"
#include "platform/native/java_call.h"
#include "platform/sdk_for_android.h"

namespace tabla {
namespace {

// Returned by reference so that sdk() can fill the slot and Reset can empty it.
std::unique_ptr<SDKBase>& Object() {
  static std::unique_ptr<SDKBase> sdk;
  return sdk;
}

// Does nothing off Android or when Java gives no object; the named method is called without
// arguments.
void WithFreshSdkObject(const char* method) {
  if (!engine::Application::isAndroid()) return;
  namespace java = engine::java;
  java::Bridge& bridge = java::Bridge::Get();
  java::ClassHandle activity = bridge.FindClass(java::classes::kMainActivity);
  java::Value object = bridge.CallStatic(activity, "getSDkObj", java::Type::Object);
  if (!object.is_null()) bridge.Call(object, method, java::Type::Void);
}

}  // namespace

SDKBase* SDKUtils::sdk() {
  auto& sdk = Object();
  if (!sdk) {
    if (engine::Application::isAndroid()) {
      sdk = std::make_unique<SDKForAndroid>();
    } else {
      sdk = std::make_unique<SDKBase>();
    }
  }
  return sdk.get();
}

// Brings the object into being without starting the SDK, which is left to InitSDK.
int SDKUtils::Init() {
  return sdk() ? 0 : -1;
}
int SDKUtils::InitSDK(const std::string& jsonData) {
  return sdk()->InitSDK(jsonData);
}
void SDKUtils::Login(const std::string& jsonData) {
  sdk()->Login(jsonData);
}
void SDKUtils::Logout(const std::string& jsonData) {
  sdk()->Logout(jsonData);
}
void SDKUtils::SetDebugLevel(int level) {
  sdk()->SetDebugLevel(level);
}
void SDKUtils::Pay(const std::string& jsonData) {
  sdk()->Pay(jsonData);
}
void SDKUtils::SubmitExtendData(const std::string& jsonData) {
  sdk()->SubmitExtendData(jsonData);
}
void SDKUtils::CreateFloatButton(const std::string& jsonData) {
  sdk()->CreateFloatButton(jsonData);
}
void SDKUtils::DestoryFloatButton(const std::string& jsonData) {
  sdk()->DestoryFloatButton(jsonData);
}
void SDKUtils::ShareBySystem(const std::string& jsonData) {
  sdk()->ShareBySystem(jsonData);
}
void SDKUtils::ShareToApp(const std::string& jsonData) {
  sdk()->ShareToApp(jsonData);
}
void SDKUtils::CustomShare(const std::string& text) {
  sdk()->CustomShare(text);
}
void SDKUtils::Contact(const std::string& jsonData) {
  sdk()->Contact(jsonData);
}
void SDKUtils::GotoScorePage(const std::string& appId) {
  sdk()->GotoScorePage(appId);
}
void SDKUtils::GetProductDetail(const std::string& productNos) {
  sdk()->GetProductDetail(productNos);
}
// ExitGame is not part of SDKBase, so the cast looks for the Android class and the call is dropped
// for a base object.
void SDKUtils::ExitGame(const std::string& jsonData) {
  if (auto* android = dynamic_cast<SDKForAndroid*>(sdk())) android->ExitGame(jsonData);
}
std::string SDKUtils::GetSystemLanguage() {
  return sdk()->GetSystemLanguage();
}
bool SDKUtils::IsInstalled(const std::string& packageName) {
  return sdk()->IsInstalled(packageName);
}
bool SDKUtils::StartVibrator(const std::vector<std::int64_t>& timings,
                             const std::vector<std::int32_t>& amplitudes, std::int32_t repeat) {
  return sdk()->StartVibrator(timings, amplitudes, repeat);
}
bool SDKUtils::StartVibratorOnce(std::int64_t milliseconds, std::int32_t amplitude) {
  return sdk()->StartVibratorOnce(milliseconds, amplitude);
}
void SDKUtils::StopVibrate() {
  sdk()->StopVibrate();
}

void SDKUtils::Install() {
  // The lambda checks the platform and the setting each time it runs. Off Android a non-empty
  // setting beats the locale: with "fr" configured the answer is "fr", and with nothing configured
  // it is the locale's language.
  SystemLanguage::SetSource([] {
    if (engine::Application::isAndroid()) return SDKUtils::GetSystemLanguage();
    std::string configured = engine::Settings::Global().GetString("platform.systemLanguage");
    return configured.empty() ? engine::java::LocaleLanguage() : configured;
  });
}

// Destroys the object, so pointers taken from sdk() earlier dangle; the next operation builds a
// new one and, on Android, fetches the Java object again.
void SDKUtils::Reset() {
  Object().reset();
}

void GoogleLoginUtil::GoogleLogin() {
  WithFreshSdkObject("googleLogin");
}
void GoogleLoginUtil::GoogleLogout() {
  WithFreshSdkObject("googleLogout");
}

}  // namespace tabla
