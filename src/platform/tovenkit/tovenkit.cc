/*
 * Passes calls from the game to the Android controller class and brings answers back as messages.
 * Calls on the controller go through Ctr, which makes sure the component exists and uses the class
 * handle that Awake stored; location, URLs, the safe area and crash reporting use engine services
 * instead. Results arrive at the handlers bound by name in RegisterType, which pass them on to
 * Lua, to SDKMgr or to the OnDownload listeners. One Registration holds the current component and
 * the handle: Awake fills it, and OnDestroy of that same component clears it.
 */
#include "platform/tovenkit/tovenkit.h"

#include <fmt/format.h>

#include <optional>

#include "core/base/logger.h"
#include "engine/assets/texture.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/java/bridge.h"
#include "engine/java/declarations.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/sdk/crash_reporter.h"
#include "platform/native/java_call.h"
#include "platform/native/native_event_const.h"
#include "platform/native/native_utils.h"
#include "platform/native/sdk_mgr.h"
#include "platform/native/text_object.h"

namespace tabla {
namespace {

namespace java = engine::java;
using java::Type;
using java::Value;

struct Registration {
  engine::Handle<Tovenkit> instance;
  std::optional<java::ClassHandle> obj;
};

Registration& R() {
  static Registration r;
  return r;
}

// A static call through the kept controller handle; nothing off Android.
Value Ctr(std::string_view method, Type result = Type::Void, std::vector<Value> args = {}) {
  // Called for its effect: the Awake of a newly made component looks up the class, so this has to
  // precede the test of R().obj. It creates the scene object off Android too.
  Tovenkit::Instance();
  if (!engine::Application::isAndroid() || !R().obj) return Value();
  // The method name travels as a string and the arguments by position, so the compiler checks
  // neither; names, order and types have to match the Java side.
  return java::Bridge::Get().CallStatic(*R().obj, method, result, std::move(args));
}

}  // namespace

// Creates nothing, unlike Instance(): null before a component has registered in Awake and again
// after that one's OnDestroy.
Tovenkit* Tovenkit::Current() {
  return R().instance.get();
}

Tovenkit* Tovenkit::Instance() {
  if (Tovenkit* registered = R().instance.get()) return registered;
  engine::GameObject* object = engine::World::Require().CreateGameObject("Tovenkit");
  return object->AddComponent<Tovenkit>();
}

void Tovenkit::Awake() {
  // A second component destroys its whole game object, with whatever else sits on it, and returns
  // before touching the registration, so the first one stays current.
  if (R().instance && R().instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  R().instance = engine::Handle<Tovenkit>(this);
  if (engine::Application::isAndroid() && !R().obj)
    R().obj.emplace(java::Bridge::Get().FindClass(java::classes::kTovenkitCtr));
}

void Tovenkit::OnDestroy() {
  // A duplicate that Awake rejected passes here too; without this check its end would clear the
  // live component's registration and class handle.
  if (R().instance.get() != this) return;
  R().instance = nullptr;
  R().obj.reset();
}

void Tovenkit::AddImageToGalleryV2(const std::string& imagePath, const std::string& galleryFolderName) {
  Ctr("addImageToGalleryV2", Type::Void, {JString(imagePath), JString(galleryFolderName)});
}
void Tovenkit::PickImage(const std::string& json) {
  Ctr("pickImageFromGallery", Type::Void, {JString(json)});
}
void Tovenkit::TakeCameraShot(const std::string& json) {
  Ctr("takeCameraShot", Type::Void, {JString(json)});
}
void Tovenkit::PickContact() {
  Ctr("pickContact");
}
void Tovenkit::SendEmail(const std::string& subject, const std::string& body,
                         const std::string& pathToImageAttachment, const std::string& to,
                         const std::string& cc, const std::string& bcc) {
  // The recipients go first here, unlike in this method's own parameters; all six are strings, so
  // a swapped pair would still compile.
  Ctr("sendEmail", Type::Void,
      {JString(to), JString(cc), JString(bcc), JString(subject), JString(body),
       JString(pathToImageAttachment)});
}
void Tovenkit::ShowConfirm(const std::string& title, const std::string& message,
                           const std::string& positiveBtnText, const std::string& negativeBtnText) {
  Ctr("showConfirm", Type::Void,
      {JString(title), JString(message), JString(positiveBtnText), JString(negativeBtnText)});
}
void Tovenkit::ShowAlert(const std::string& title, const std::string& message, const std::string& btnText) {
  Ctr("showAlert", Type::Void, {JString(title), JString(message), JString(btnText)});
}
void Tovenkit::RateApp(const std::string& title, const std::string& message,
                       const std::string& positiveBtnText, const std::string& neutralBtnText,
                       const std::string& negativeBtnText) {
  Ctr("rateThisApp", Type::Void,
      {JString(title), JString(message), JString(positiveBtnText), JString(neutralBtnText),
       JString(negativeBtnText)});
}
void Tovenkit::ScheduleLocalNotification(const std::string& title, const std::string& message, int id,
                                         int delayInMinutes, const std::string& sound, bool vibrate,
                                         const std::string& smallIcon, const std::string& largeIcon) {
  Ctr("scheduleLocalNotification", Type::Void,
      {JString(title), JString(message), Value::Int(id), Value::Int(delayInMinutes), JString(sound),
       Value::Boolean(vibrate), JString(smallIcon), JString(largeIcon)});
}
void Tovenkit::ClearLocalNotification(int id) {
  Ctr("clearLocalNotification", Type::Void, {Value::Int(id)});
}
void Tovenkit::ClearAllLocalNotifications() {
  Ctr("clearAllLocalNotifications");
}
bool Tovenkit::WasLaunchedFromNotification() {
  // Ctr returns an empty Value off Android, so the platform is tested before boolean() is read.
  if (!engine::Application::isAndroid()) return false;
  return Ctr("wasLaunchedFromNotification", Type::Boolean).boolean();
}
std::optional<std::string> Tovenkit::GetCountryCode() {
  if (!engine::Application::isAndroid()) return std::nullopt;
  Value v = Ctr("getLocale", Type::String);
  // A Java null becomes nullopt, the same answer as off Android, so callers have one missing case
  // to handle.
  return v.is_null() ? std::nullopt : std::optional<std::string>(v.string());
}
std::optional<std::string> Tovenkit::GetLanguageCode() {
  if (!engine::Application::isAndroid()) return std::nullopt;
  Value v = Ctr("getLanuageCode", Type::String);
  return v.is_null() ? std::nullopt : std::optional<std::string>(v.string());
}
bool Tovenkit::FixAndroidOCrash() {
  if (!engine::Application::isAndroid()) return false;
  // Addresses a class of its own through CallStaticJava, so neither Ctr nor the kept controller
  // handle takes part.
  return CallStaticJava(java::classes::kFixAndroidOCrash, "TryFix", Type::Boolean, {Value::Boolean(true)})
      .boolean();
}

void Tovenkit::GameInfoInit(const std::string& userid, const std::string& username,
                            const std::string& channel, const std::string& userType,
                            const std::string& version) {
  (void)username, (void)userType;
  // userid is set both as the current user and in the default configuration; username and userType
  // are not forwarded.
  engine::sdk::CrashReporter::SetUserId(userid);
  engine::sdk::CrashReporter::SetDefaultConfig(channel, version, userid, 0);
}

bool Tovenkit::StartLocation() {
  using engine::LocationService;
  if (!LocationService::isEnabledByUser()) {
    engine::Log::Info("Location service disabled");
    return false;
  }
  // Any status other than Running leads to Start, so a second call made before the service runs
  // requests it again. The true below says that location is enabled and requested, not that a
  // position is known.
  if (LocationService::status() != LocationService::Status::Running) {
    engine::Log::Info("Start location service");
    LocationService::Start(10, 1);
  }
  return true;
}
float Tovenkit::GetLongitude() {
  // 0 stands for a service the user has disabled, yet it is also a valid coordinate, so the value
  // alone does not tell the two apart.
  return engine::LocationService::isEnabledByUser() ? engine::LocationService::longitude() : 0;
}
float Tovenkit::GetLatitude() {
  return engine::LocationService::isEnabledByUser() ? engine::LocationService::latitude() : 0;
}
void Tovenkit::StopLocation() {
  engine::LocationService::Stop();
}
void Tovenkit::LoadUrl(const std::string& url, int top, int left, int bottom, int right) {
  (void)top, (void)left, (void)bottom, (void)right;
  engine::Device::OpenURL(url);
}
void Tovenkit::OpenURL(const std::string& url) {
  engine::Device::OpenURL(url);
}
std::vector<float> Tovenkit::GetSafeArea() {
  engine::Rect area = engine::Device::safeArea();
  // The last two numbers are sizes, not the far corner: an area from x 40 to x 1880 gives 40 and
  // 1840.
  return {area.x, area.y, area.width, area.height};
}

void Tovenkit::DownloadApp(const std::string& url, const std::string& savePath) {
  Ctr("downloadApp", Type::Void, {JString(url), JString(savePath)});
}
void Tovenkit::InstallApk(const std::string& apkPath) {
  Ctr("installApk", Type::Void, {JString(apkPath)});
}
int Tovenkit::GetAPILevel() {
  // 0 stands for no Android, so a test such as level >= 26 is false there.
  if (!engine::Application::isAndroid()) return 0;
  return Ctr("getAPILevel", Type::Int).int_value();
}
void Tovenkit::LineLogin() {
  if (!engine::Application::isAndroid()) return;
  java::Bridge& bridge = java::Bridge::Get();
  java::ClassHandle line = bridge.FindClass(java::classes::kLineSDK);
  // Login runs on a new object, while LineLogout calls the activity found in the class's static
  // field; both look the class up on each call and bypass Ctr.
  Value sdk = bridge.New(line);
  bridge.Call(sdk, "LineLogin", Type::Void);
}
void Tovenkit::LineLogout() {
  if (!engine::Application::isAndroid()) return;
  java::Bridge& bridge = java::Bridge::Get();
  java::ClassHandle line = bridge.FindClass(java::classes::kLineSDK);
  Value activity = bridge.GetStaticField(line, "currentActivity", Type::Object);
  bridge.Call(activity, "LineLogout", Type::Void);
}

void Tovenkit::Picked(const std::string& path) {
  std::shared_ptr<engine::Texture2D> texture = LoadImageFromFile(path);
  if (!texture) return;
  // Stored first because SDKMgr gets a raw pointer: picked_ holds a reference after the local
  // shared_ptr is gone. When no texture could be loaded, the return above means no event is sent.
  picked_.push_back(texture);
  SDKMgr::Instance()->TextureNotifyHandle(NativeEventConst::IMAGE_PICKED, texture.get());
}
void Tovenkit::OnPickImage(const std::string& path) {
  Picked(path);
}
void Tovenkit::OnCameraFinished(const std::string& path) {
  Picked(path);
}

void Tovenkit::OnPickContactFinished(const std::string& data) {
  TextObject contact;
  try {
    contact = ParseTextObject(data);
  } catch (const TextObjectError& e) {
    Logger::Warning(fmt::format("Tovenkit.OnPickContactFinished: {}; no contact delivered", e.what()));
    return;
  }
  // A key the contact lacks becomes an empty string, so name, number and email are present in each
  // contact delivered.
  auto text = [&contact](const char* key) {
    const std::string* v = contact.Find(key);
    return v ? *v : std::string();
  };
  NativeUtils::CallBackToLua(NativeEventArgs{{"Method", std::string(NativeEventConst::PICK_CONTACT)},
                                             {"name", text("name")},
                                             {"number", text("number")},
                                             {"email", text("email")}});
}

void Tovenkit::OnDialogPress(const std::string& result) {
  // res is a bool here: the exact text "Yes" gives true and anything else, "yes" included, gives
  // false. OnRatePress passes its text on unchanged.
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string(NativeEventConst::DIALOG_PRESS)}, {"res", result == "Yes"}});
}

void Tovenkit::OnRatePress(const std::string& result) {
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string(NativeEventConst::RATE_PRESS)}, {"res", result}});
}

void Tovenkit::OnDownloadChange(const std::string& progress) {
  TextCallback callback = OnDownload;  // a change during the call takes effect on the next one
  for (const auto& listener : callback.listeners()) {
    // The try sits inside the loop so that a listener that throws a std::exception is logged and
    // the ones after it still get the progress.
    try {
      listener->Invoke(progress);
    } catch (const std::exception& e) {
      engine::Log::Exception(e.what(), "in Tovenkit.OnDownload");
    }
  }
}

void Tovenkit::OnIOSContact(const std::string& JsonStr) {
  // Unlike OnPickContactFinished, this does not parse the contact: JsonStr travels as one string
  // value inside the event map.
  SDKMgr::Instance()->AndroidNotifyHandle(
      WriteEventMap({{"Method", std::string(NativeEventConst::IOS_CONTACT)}, {"josnData", JsonStr}}));
}

void Tovenkit::RegisterType() {
  // The strings are the names by which messages find their handlers, so a C++ method can be
  // renamed freely, while a changed string cuts off its senders. The name OnIOSContact is bound to
  // IOSContactMessage, not to the method of the same name.
  engine::TypeRegistry::AddComponent<Tovenkit>()
      .Message("OnPickImage", &Tovenkit::OnPickImage)
      .Message("OnCameraFinished", &Tovenkit::OnCameraFinished)
      .Message("OnPickContactFinished", &Tovenkit::OnPickContactFinished)
      .Message("OnDialogPress", &Tovenkit::OnDialogPress)
      .Message("OnRatePress", &Tovenkit::OnRatePress)
      .Message("OnDownloadChange", &Tovenkit::OnDownloadChange)
      .Message("OnIOSContact", &Tovenkit::IOSContactMessage);
  engine::TypeRegistry::AddComponent<FBUploadImage>();
}

}  // namespace tabla
