#include "platform/lua/bind_platform.h"

#include "engine/assets/texture.h"
#include "engine/lua/binding.h"
#include "engine/render/camera.h"
#include "platform/lua/bind_services.h"
#include "platform/native/native_utils.h"
#include "platform/native/sdk_mgr.h"
#include "platform/sdk/adjust_toolkit.h"
#include "platform/sdk_utils.h"
#include "platform/tovenkit/tovenkit.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using ScriptTable = std::optional<std::map<std::string, ScriptValue>>;

void BindSDKMgr(lua::Binder& bind) {
  bind.Class<SDKMgr>("SDKMgr")
      .StaticProperty<&SDKMgr::Instance>("Instance")
      .Method<&SDKMgr::RegisterOperateType>("RegisterOperateType")
      .Method<&SDKMgr::RemoveOperateType>("RemoveOperateType")
      .Method<&SDKMgr::AndroidNotifyHandle>("AndroidNotifyHandle")
      .Method<&SDKMgr::Save2PlayerPrefs>("Save2PlayerPrefs")
      .Method<&SDKMgr::TextureNotifyHandle>("TextureNotifyHandle")
      .Method<&SDKMgr::didReceiveConversionData>("didReceiveConversionData")
      .Method<&SDKMgr::didReceiveConversionDataWithError>("didReceiveConversionDataWithError")
      .Method<&SDKMgr::onAppOpenAttribution>("onAppOpenAttribution")
      .Method<&SDKMgr::onAppOpenAttributionFailure>("onAppOpenAttributionFailure")
      .Method<&SDKMgr::SetDebugLevel>("SetDebugLevel");
}

void BindNativeUtils(lua::Binder& bind) {
  using N = NativeUtils;
  bind.Class<N>("NativeUtils")
      .StaticMethod<&N::InitBattery>("InitBattery")
      .StaticMethod<&N::GetBattleVal>("GetBattleVal")
      .StaticMethod<&N::InitWifi>("InitWifi")
      .StaticMethod<&N::GetWifiVal>("GetWifiVal")
      .StaticMethod<&N::GetContact>("GetContact")
      .StaticMethod<&N::OpenPhoneMessage>("OpenPhoneMessage")
      .StaticMethod<&N::SaveToKeychain>("SaveToKeychain")
      .StaticMethod<&N::LoadFromKeychain>("LoadFromKeychain")
      .StaticMethod<&N::DeleteFromKeychain>("DeleteFromKeychain")
      .StaticMethod<&N::TakePhoto>("TakePhoto")
      .StaticMethod<&N::LocalPhoto>("LocalPhoto")
      .StaticMethod<&N::Vibrate>("Vibrate")
      .StaticMethod<&N::GetSystemInfo>("GetSystemInfo")
      .StaticMethod<&N::CopyToClipboard>("CopyToClipboard")
      .StaticMethod<&N::GetTextFromClipboard>("GetTextFromClipboard")
      .StaticMethod<&N::IsNotifyEnabled>("IsNotifyEnabled")
      .StaticMethod<&N::Jump2Notification>("Jump2Notification")
      .StaticMethod<&N::HasAndroidPermission>("HasAndroidPermission")
      .StaticMethod<&N::PermissionRequest>("PermissionRequest")
      .StaticMethod<&N::GetLocation>("GetLocation")
      .StaticMethod<&N::GetSysLocation>("GetSysLocation")
      .StaticMethod<&N::IsGpsEnable>("IsGpsEnable")
      .StaticMethod<&N::OpenGPS>("OpenGPS")
      .StaticMethod<&N::OpenSysSetting>("OpenSysSetting")
      .StaticMethod<&N::OpenAppDetailsSetting>("OpenAppDetailsSetting")
      .StaticMethod<&N::GetIDFA>("GetIDFA")
      .StaticMethod<&N::GetUUID>("GetUUID")
      .StaticMethod<&N::GetFreeDiskSpace>("GetFreeDiskSpace")
      .StaticMethod<[](const ScriptTable& args) { N::CallBackToLua(args); }>("CallBackToLua");
}

void BindSDKUtils(lua::Binder& bind) {
  using U = SDKUtils;
  bind.Class<U>("SDKUtils")
      .StaticMethod<&U::Init>("Init")
      .StaticMethod<&U::InitSDK>("InitSDK")
      .StaticMethod<&U::Login>("Login")
      .StaticMethod<&U::Logout>("Logout")
      .StaticMethod<&U::SetDebugLevel>("SetDebugLevel")
      .StaticMethod<&U::Pay>("Pay")
      .StaticMethod<&U::SubmitExtendData>("SubmitExtendData")
      .StaticMethod<&U::CreateFloatButton>("CreateFloatButton")
      .StaticMethod<&U::DestoryFloatButton>("DestoryFloatButton")
      .StaticMethod<&U::ShareBySystem>("ShareBySystem")
      .StaticMethod<&U::ShareToApp>("ShareToApp")
      .StaticMethod<&U::CustomShare>("CustomShare")
      .StaticMethod<&U::Contact>("Contact")
      .StaticMethod<&U::GotoScorePage>("GotoScorePage")
      .StaticMethod<&U::GetProductDetail>("GetProductDetail")
      .StaticMethod<&U::ExitGame>("ExitGame")
      .StaticMethod<&U::GetSystemLanguage>("GetSystemLanguage")
      .StaticMethod<&U::IsInstalled>("IsInstalled")
      .StaticMethod<&U::StartVibrator>("StartVibrator")
      .StaticMethod<&U::StartVibratorOnce>("StartVibratorOnce")
      .StaticMethod<&U::StopVibrate>("StopVibrate");
  bind.Class<GoogleLoginUtil>("GoogleLoginUtil")
      .StaticMethod<&GoogleLoginUtil::GoogleLogin>("GoogleLogin")
      .StaticMethod<&GoogleLoginUtil::GoogleLogout>("GoogleLogout");
}

void BindTovenkit(lua::Binder& bind) {
  using T = Tovenkit;
  bind.DelegateType<void(const std::string&)>("Tovenkit.DownloadCallback");
  bind.Class<engine::Texture2D>("Texture2D")
      .Property<&engine::Texture2D::width>("width")
      .Property<&engine::Texture2D::height>("height");
  bind.Class<T>("Tovenkit")
      .StaticProperty<&T::Instance>("Instance")
      .StaticField<&T::OnDownload>("OnDownload")
      .StaticMethod<&T::AddImageToGalleryV2>("AddImageToGalleryV2")
      .StaticMethod<&T::PickImage>("PickImage")
      .StaticMethod<&T::TakeCameraShot>("TakeCameraShot")
      .StaticMethod<&T::PickContact>("PickContact")
      .StaticMethod<&T::SendEmail>("SendEmail")
      .StaticMethod<[](const std::string& title, const std::string& message, const ScriptValue& callback,
                       const std::string& positive, const std::string& negative) {
        (void)callback;
        T::ShowConfirm(title, message, positive, negative);
      }>("ShowConfirm")
      .StaticMethod<[](const std::string& title, const std::string& message, const ScriptValue& callback,
                       const std::string& button) {
        (void)callback;
        T::ShowAlert(title, message, button);
      }>("ShowAlert")
      .StaticMethod<[](const std::string& title, const std::string& message, const std::string& positive,
                       const std::string& neutral, const std::string& negative, const ScriptValue& appleId,
                       const ScriptValue& callback) {
        (void)appleId, (void)callback;
        T::RateApp(title, message, positive, neutral, negative);
      }>("RateApp")
      .StaticMethod<&T::ScheduleLocalNotification>("ScheduleLocalNotification")
      .StaticMethod<&T::ClearLocalNotification>("ClearLocalNotification")
      .StaticMethod<&T::ClearAllLocalNotifications>("ClearAllLocalNotifications")
      .StaticMethod<&T::WasLaunchedFromNotification>("WasLaunchedFromNotification")
      .StaticMethod<&T::GetCountryCode>("GetCountryCode")
      .StaticMethod<&T::GetLanguageCode>("GetLanguageCode")
      .StaticMethod<&T::FixAndroidOCrash>("FixAndroidOCrash")
      .StaticMethod<&T::GameInfoInit>("GameInfoInit")
      .StaticMethod<&T::StartLocation>("StartLocation")
      .StaticMethod<&T::GetLongitude>("GetLongitude")
      .StaticMethod<&T::GetLatitude>("GetLatitude")
      .StaticMethod<&T::StopLocation>("StopLocation")
      .StaticMethod<&T::LoadUrl>("LoadUrl")
      .StaticMethod<&T::OpenURL>("OpenURL")
      .StaticMethod<&T::GetSafeArea>("GetSafeArea")
      .StaticMethod<&T::LoadImageFromFile>("LoadImageFromFile")
      .StaticMethod<&T::WinExecuteImage>("WinExecuteImage")
      .StaticMethod<&T::SaveImage>("SaveImage")
      // The screen area: x, y, width, height in pixels from the bottom-left; left out, the whole screen.
      .StaticMethod<[](const std::string& name, const std::string& album, const std::string& type) {
        T::SaveScreenshot(name, album, type, engine::Rect());
      },
                    [](const std::string& name, const std::string& album, const std::string& type, float x,
                       float y, float w, float h) {
                      T::SaveScreenshot(name, album, type, engine::Rect(x, y, w, h));
                    }>("SaveScreenshot")
      .StaticMethod<[](engine::Camera* camera, const std::string& name, const std::string& album,
                       const std::string& type) {
        T::SaveCameraScreenshot(camera, name, album, type, engine::Rect());
      },
                    [](engine::Camera* camera, const std::string& name, const std::string& album,
                       const std::string& type, float x, float y, float w, float h) {
                      T::SaveCameraScreenshot(camera, name, album, type, engine::Rect(x, y, w, h));
                    }>("SaveCameraScreenshot")
      .StaticMethod<&T::CreateScreenShotCamera>("CreateScreenShotCamera")
      .StaticMethod<[](const std::string& name, const std::string& album, const std::string& type) {
        T::ScreenShotCameraSaveImage(name, album, type, engine::Rect());
      },
                    [](const std::string& name, const std::string& album, const std::string& type, float x,
                       float y, float w, float h) {
                      T::ScreenShotCameraSaveImage(name, album, type, engine::Rect(x, y, w, h));
                    }>("ScreenShotCameraSaveImage")
      .Method<&T::DownloadApp>("DownloadApp")
      .Method<&T::InstallApk>("InstallApk")
      .Method<&T::GetAPILevel>("GetAPILevel")
      .Method<&T::LineLogin>("LineLogin")
      .Method<&T::LineLogout>("LineLogout")
      .Method<&T::OnPickImage>("OnPickImage")
      .Method<&T::OnCameraFinished>("OnCameraFinished")
      .Method<&T::OnPickContactFinished>("OnPickContactFinished")
      .Method<&T::OnDialogPress>("OnDialogPress")
      .Method<&T::OnRatePress>("OnRatePress")
      .Method<&T::OnDownloadChange>("OnDownloadChange")
      .StaticMethod<&T::OnIOSContact>("OnIOSContact");
  bind.Enum<T::ImageType>("Tovenkit.ImageType",
                          {{"IMAGE", T::ImageType::IMAGE}, {"SCREENSHOT", T::ImageType::SCREENSHOT}});
  bind.Enum<T::SaveStatus>("Tovenkit.SaveStatus", {{"NOTSAVED", T::SaveStatus::NOTSAVED},
                                                   {"SAVED", T::SaveStatus::SAVED},
                                                   {"DENIED", T::SaveStatus::DENIED},
                                                   {"TIMEOUT", T::SaveStatus::TIMEOUT}});
}

void BindAdjust(lua::Binder& bind) {
  using A = AdjustToolKit;
  bind.Class<A>("AdjustToolKit")
      .StaticProperty<&A::Instance>("Instance")
      .Method<&A::OnInit>("OnInit")
      .Method<&A::Init>("Init")
      .Method<&A::RecordEvent>("RecordEvent")
      .Method<&A::GetAttribution>("GetAttribution")
      .Method<&A::SetAdjustDeepLink>("SetAdjustDeepLink")
      .Method<&A::GetAdjustDeepLink>("GetAdjustDeepLink")
      .Field<&A::isInit>("isInit", lua::ReadOnly);
}

}  // namespace

void BindPlatform(lua::State& state) {
  lua::Binder bind(state);
  BindSDKMgr(bind);
  BindNativeUtils(bind);
  BindSDKUtils(bind);
  BindTovenkit(bind);
  BindAdjust(bind);
  BindServices(bind);
}

}  // namespace tabla
