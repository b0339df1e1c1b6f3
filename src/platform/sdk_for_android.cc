/*
 * Turns SDK operations into calls on Java code. The account, payment, float button and exit
 * requests go through Request, which handles a missing object, the parsing and the choice of
 * thread; share, score, chat and utility operations call static methods of other Java classes. The
 * constructor fetches the Java object once and the instance calls reuse it, except SetDeviceModel,
 * which fetches it again. The iOS class at the end routes login to the device plugin.
 */
#include "platform/sdk_for_android.h"

#include "core/base/logger.h"
#include "core/modules/native_module.h"
#include "engine/device/device.h"
#include "engine/java/declarations.h"
#include "platform/native/java_call.h"
#include "platform/native/sdk_mgr.h"
#include "platform/native/text_object.h"
#include "platform/tovenkit/tovenkit.h"

namespace tabla {
namespace {

namespace java = engine::java;
using java::Type;
using java::Value;
namespace cls = java::classes;

}  // namespace

// The object may come back null and is kept that way: each method that calls through javaObj tests
// it first.
SDKForAndroid::SDKForAndroid() {
  java::Bridge& bridge = java::Bridge::Get();
  javaClass.emplace(bridge.FindClass(cls::kMainActivity));
  javaObj = bridge.CallStatic(*javaClass, "getSDkObj", Type::Object);
}

// name only labels the warning, while method is the Java method called, so the two may differ, as
// LogOut and Logout do. Returns -1 with no Java object, 0 for a posted or void call, and otherwise
// the Java int.
int SDKForAndroid::Request(const char* name, const char* method, const std::string& jsonData,
                           bool returns_int) {
  if (javaObj.is_null()) {
    Logger::Warning(std::string("[SDKForAndroid.") + name + "]javaObj is null!");
    return -1;
  }
  // Parsed only to read the thread flag; the Java side gets the original text, flag included.
  TextObject request = ParseTextObject(jsonData);
  const std::string* ui = request.Find("_runOnUiThread");
  java::Bridge& bridge = java::Bridge::Get();
  if (ui && *ui == "true") {
    // The posted lambda may run after this method has returned, so it owns copies of the object,
    // the method name and the text and captures neither this nor the raw method pointer.
    Value object = javaObj;
    bridge.RunOnUiThread(javaObj, [object, method = std::string(method), jsonData] {
      java::Bridge::Get().Call(object, method, Type::Void, {JString(jsonData)});
    });
    // The Java result is not known yet, so 0 means posted, not succeeded.
    return 0;
  }
  Value result = bridge.Call(javaObj, method, returns_int ? Type::Int : Type::Void, {JString(jsonData)});
  return returns_int ? result.int_value() : 0;
}

int SDKForAndroid::InitSDK(const std::string& jsonData) {
  return Request("Init", "Init", jsonData, true);
}
void SDKForAndroid::Login(const std::string& jsonData) {
  Request("Login", "Login", jsonData, false);
}
void SDKForAndroid::Logout(const std::string& jsonData) {
  Request("LogOut", "Logout", jsonData, false);
}
void SDKForAndroid::Pay(const std::string& jsonData) {
  Request("Pay", "Pay", jsonData, false);
}
void SDKForAndroid::SubmitExtendData(const std::string& jsonData) {
  Request("SubmitExtendData", "SubmitExtendData", jsonData, false);
}
void SDKForAndroid::CreateFloatButton(const std::string& jsonData) {
  Request("CreateFloatButton", "CreateFloatButton", jsonData, false);
}
void SDKForAndroid::DestoryFloatButton(const std::string& jsonData) {
  Request("DestoryFloatButton", "DestoryFloatButton", jsonData, false);
}
void SDKForAndroid::ExitGame(const std::string& jsonData) {
  Request("ExitGame", "ExitGame", jsonData, false);
}

void SDKForAndroid::ShareBySystem(const std::string& jsonData) {
  CallStaticJava(cls::kShare, "ShareBySystem", Type::Void, {JString(jsonData)});
}
void SDKForAndroid::ShareToApp(const std::string& jsonData) {
  CallStaticJava(cls::kShare, "ShareToApp", Type::Void, {JString(jsonData)});
}

void SDKForAndroid::GotoScorePage(const std::string& appId) {
  (void)appId;  // the store page is always this app's own
  Value answer =
      CallStaticJava(cls::kGoogleScore, "GoScorePage", Type::String, {JString(engine::Device::identifier())});
  // Only the exact text false leads to a notification; a null answer or any other text ends here.
  if (answer.is_null() || answer.string() != "false") return;
  if (NativeModule* module = SDKMgr::FindNativeModule())
    module->NotifyHandle(R"({"Method":"GoogleScoreReply"})");
}

void SDKForAndroid::GetProductDetail(const std::string& productNos) {
  // Unlike Request, this parses nothing, so productNos need not be JSON, and a missing object is
  // passed over without a warning.
  if (javaObj.is_null()) return;
  java::Bridge::Get().Call(javaObj, "getProductDetail", Type::Void, {JString(productNos)});
}

std::string SDKForAndroid::GetSystemLanguage() {
  return CallStaticJava(cls::kUtil, "getSystemLanguage", Type::String).string();
}

void SDKForAndroid::Contact(const std::string& jsonData) {
  CallStaticJava(cls::kLiveChat, "openLivechat", Type::Void, {JString(jsonData)});
}

bool SDKForAndroid::IsInstalled(const std::string& packageName) {
  return CallStaticJava(cls::kShare, "IsInstalled", Type::Boolean, {JString(packageName)}).boolean();
}

// Asks for the object again and ignores javaObj, so it can work even if none existed at
// construction.
void SDKForAndroid::SetDeviceModel(const std::string& deviceModel) {
  java::Bridge& bridge = java::Bridge::Get();
  java::ClassHandle activity = bridge.FindClass(cls::kMainActivity);
  Value fresh = bridge.CallStatic(activity, "getSDkObj", Type::Object);
  if (!fresh.is_null()) bridge.Call(fresh, "SetDeviceModel", Type::Void, {JString(deviceModel)});
}

// Builds the Java array by reflection: newInstance takes the element class and the length, then
// set fills one index per text. An empty list gives an array of length 0.
Value SDKForAndroid::StringArray(const std::vector<std::string>& texts) {
  java::Bridge& bridge = java::Bridge::Get();
  java::ClassHandle array = bridge.FindClass(cls::kReflectArray);
  java::ClassHandle string = bridge.FindClass(cls::kString);
  Value out = bridge.CallStatic(array, "newInstance", Type::Object,
                                {string.ClassObject(), Value::Int(static_cast<int32_t>(texts.size()))});
  for (size_t i = 0; i < texts.size(); ++i)
    bridge.CallStatic(array, "set", Type::Void,
                      {out, Value::Int(static_cast<int32_t>(i)), bridge.New(string, {JString(texts[i])})});
  return out;
}

bool SDKForAndroid::StartVibrator(const std::vector<std::int64_t>& timings,
                                  const std::vector<std::int32_t>& amplitudes, std::int32_t repeat) {
  if (javaObj.is_null()) return true;
  // Java receives the numbers as decimal strings: timings 0 and 200 become "0" and "200", and a
  // repeat of -1 becomes "-1".
  std::vector<std::string> t, a;
  for (auto v : timings) t.push_back(std::to_string(v));
  for (auto v : amplitudes) a.push_back(std::to_string(v));
  Value timing_array = StringArray(t);
  Value amplitude_array = StringArray(a);
  java::Bridge::Get().Call(javaObj, "StartVibrator", Type::Void,
                           {timing_array, amplitude_array, JString(std::to_string(repeat))});
  return true;
}

bool SDKForAndroid::StartVibratorOnce(std::int64_t milliseconds, std::int32_t amplitude) {
  if (javaObj.is_null()) return true;
  java::Bridge::Get().Call(javaObj, "StartVibratorOnce", Type::Void,
                           {JString(std::to_string(milliseconds)), JString(std::to_string(amplitude))});
  return true;
}

void SDKForAndroid::StopVibrate() {
  if (!javaObj.is_null()) java::Bridge::Get().Call(javaObj, "StopVibrator", Type::Void);
}

void SDKForIOS::Login(const std::string& jsonData) {
  (void)jsonData;
  Tovenkit::Instance()->LineLogin();
}

}  // namespace tabla
