#include "platform/lua/bind_services.h"

#include "engine/assets/texture.h"
#include "engine/lua/binding.h"
#include "engine/scene/game_object.h"
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/base/script_value.h"
#include "platform/sdk/fb_toolkit.h"
#include "platform/sdk/firebase_message_util.h"
#include "platform/sdk/firebase_utils.h"
#include "platform/sdk/iap_manager.h"
#include "platform/sdk/lumeno_analyse_system.h"
#include "platform/services/apple.h"
#include "platform/services/kestro_gps_server.h"
#include "platform/services/vibrations.h"
#include "platform/services/zxing_tools.h"

namespace tabla {
namespace {

namespace lua = engine::lua;
using engine::Texture2D;

void BindLocation(lua::Binder& bind) {
  using G = KestroGPSServer;
  bind.Class<G>("KestroGPSServer")
      .StaticProperty<&G::Instance>("Instance")
      .StaticMethod<&G::StartGPS>("StartGPS")
      .StaticMethod<&G::StopGPS>("StopGPS")
      .Method<&G::StartGPSCoroutine>("StartGPSCoroutine")
      .Field<&G::gps_info>("gps_info")
      .Field<&G::firstWakeUp>("firstWakeUp");
}

void BindQr(lua::Binder& bind) {
  bind.Class<BitMatrix>("BitMatrix")
      .Property<&BitMatrix::width>("Width")
      .Property<&BitMatrix::height>("Height")
      .Method<&BitMatrix::get>("get");
  bind.Class<Sprite>("Sprite")
      .Property<[](const Sprite& s) { return s.texture; }>("texture")
      .Property<[](const Sprite& s) { return s.pivot; }>("pivot");
  using Z = ZxingTools;
  bind.Class<Z>("ZxingTools")
      .StaticProperty<[] { return &Z::Instance(); }>("Instance")
      .Property<[](const Z& z) { return z.Margin; }>("Margin")
      .Property<[](const Z& z) { return z.BgColor; }>("BgColor")
      .Property<[](const Z& z) { return z.ContentColor; }>("ContentColor")
      .Field<&Z::Encode>("Encode")
      .Field<&Z::BorderWidth>("BorderWidth")
      .Field<&Z::BorderColor>("BorderColor")
      .Method<&Z::GetBitMatrix>("GetBitMatrix")
      .Method<&Z::IsBorderArea>("IsBorderArea")
      .Method<[](const Z& z, int x, int y, int w, int h, Texture2D* icon) { return z.IsIconArea(x, y, w, h, icon); }>(
          "IsIconArea")
      .Method<[](const Z& z, int w, int h, Texture2D* icon, const std::string& content) {
        return z.CreateTexture2D(w, h, icon, content);
      }>("CreateTexture2D")
      .Method<[](const Z& z, int w, int h, Texture2D* icon, const std::string& content) {
        return z.CreateSprite(w, h, icon, content);
      }>("CreateSprite");
}

void BindApple(lua::Binder& bind) {
  bind.Class<AppleToolkit>("AppleToolkit")
      .StaticProperty<[] { return &AppleToolkit::Instance(); }>("Instance")
      .StaticMethod<&AppleToolkit::IsSupportSignIn>("IsSupportSignIn")
      .StaticMethod<&AppleToolkit::Login>("Login")
      .Method<&AppleToolkit::ToLogin>("ToLogin");
}

void BindSocial(lua::Binder& bind) {
  using F = FBToolKit;
  bind.Class<F>("FBToolKit")
      .StaticProperty<&F::Instance>("Instance")
      .StaticField<&F::facebookInitint>("facebookInitint")
      .Method<&F::OnInit>("OnInit")
      .StaticMethod<&F::FacebookInit>("FacebookInit")
      .StaticMethod<&F::FacebookActivateApp>("FacebookActivateApp")
      .Method<&F::FacebookLogin>("FacebookLogin")
      .Method<&F::FacebookRefreshAccessToken>("FacebookRefreshAccessToken")
      .Method<&F::FacebookFeedShare>("FacebookFeedShare")
      .Method<&F::FacebookPostToWall>("FacebookPostToWall")
      .Method<&F::FacebookUploadImage>("FacebookUploadImage")
      .Method<&F::FacebookShareWithFriends>("FacebookShareWithFriends")
      .Method<&F::FacebookGetProfilePic>("FacebookGetProfilePic")
      .Method<&F::FacebookGetUserDetails>("FacebookGetUserDetails")
      .Method<&F::FacebookLogout>("FacebookLogout")
      .Method<&F::FacebookLogPurchase>("FacebookLogPurchase")
      .Method<lua::Select<void(float, const std::string&)>(&F::FacebookLogAppEvent),
              [](F&, const std::string& name, float value, const std::string& params) {
                F::FacebookLogAppEvent(name, value, params);
              }>("FacebookLogAppEvent")
      .Method<&F::LogCompleteRegistrationEvent>("LogCompleteRegistrationEvent")
      .Method<&F::FacebookInviteApp>("FacebookInviteApp")
      .Method<&F::FacebookAppLink>("FacebookAppLink")
      .Method<&F::FacebookDeferredAppLinkData>("FacebookDeferredAppLinkData")
      .Method<&F::FacebookDelAppRequest>("FacebookDelAppRequest")
      .StaticMethod<&F::InitFacebookShare>("InitFacebookShare")
      .Method<&F::FacebookImageShare>("FacebookImageShare")
      .Method<&F::FacebookLocalImageShare>("FacebookLocalImageShare")
      .Method<&F::FacebookVideoShare>("FacebookVideoShare")
      .Method<&F::FacebookTextShare>("FacebookTextShare");
}

// FirebaseLogEvent's value: a text takes the text overload, an integral number in range the
// integer one, any other number the float one.
void LogEventValue(const std::string& name, const std::string& group, const ScriptValue& value) {
  if (const std::string* text = value.text()) {
    FirebaseUtils::FirebaseLogEvent(name, group, *text);
    return;
  }
  std::optional<double> number = value.number();
  if (!number) throw std::invalid_argument("FirebaseLogEvent: the value is a text or a number");
  if (std::trunc(*number) == *number && *number >= std::numeric_limits<int>::min() &&
      *number <= std::numeric_limits<int>::max()) {
    FirebaseUtils::FirebaseLogEvent(name, group, static_cast<int>(*number));
  } else {
    FirebaseUtils::FirebaseLogEvent(name, group, static_cast<float>(*number));
  }
}

void BindAppPlatform(lua::Binder& bind) {
  using F = FirebaseUtils;
  bind.Class<DynamicLinkComponents>("DynamicLinkComponents").Method<&DynamicLinkComponents::ToJson>("ToJson");
  bind.Class<F>("FirebaseUtils")
      .StaticProperty<&F::Instance>("Instance")
      .StaticField<&F::isSuccess>("isSuccess")
      .Method<&F::CreateDynamicLinkComponents>("CreateDynamicLinkComponents")
      .Method<lua::Select<void(const std::string&)>(&F::CreateAndDisplayShortLinkAsync),
              lua::Select<void(const DynamicLinkComponents&, const std::string&)>(&F::CreateAndDisplayShortLinkAsync)>(
          "CreateAndDisplayShortLinkAsync")
      .StaticMethod<&F::FirebaseLoginEvent>("FirebaseLoginEvent")
      .StaticMethod<&F::FirebaseSignUpEvent>("FirebaseSignUpEvent")
      .StaticMethod<&LogEventValue>("FirebaseLogEvent")
      .StaticMethod<&F::LogEvent>("LogEvent")
      .StaticMethod<&F::FirebaseCharge>("FirebaseCharge")
      .StaticMethod<&F::SetUserId>("SetUserId")
      .StaticMethod<&F::FirebaseSubrise>("FirebaseSubrise");
  using M = FirebaseMessageUtil;
  bind.Class<M>("FirebaseMessageUtil")
      .StaticProperty<&M::Instance>("Instance")
      .Field<&M::isSuccess>("isSuccess")
      .Field<&M::fcmAppid>("fcmAppid")
      .Field<&M::fcmToken>("fcmToken")
      .Method<&M::InitializeFirebase>("InitializeFirebase")
      .Method<&M::RemoveFirebase>("RemoveFirebase")
      .Method<&M::EquipmentPost>("EquipmentPost")
      .Method<&M::SubscribeTopic>("SubscribeTopic")
      .Method<&M::GetToLowerLanguage>("GetToLowerLanguage")
      .Method<&M::GetToUpperCountry>("GetToUpperCountry");
}

void BindPurchases(lua::Binder& bind) {
  using I = IAPManager;
  bind.Class<I>("IAPManager")
      .StaticProperty<&I::Instance>("Instance")
      .Method<lua::Select<void(const std::string&)>(&I::IAPInit),
              lua::Select<void(const std::string&, const std::string&)>(&I::IAPInit)>("IAPInit")
      .Method<&I::IAPPay>("IAPPay")
      .Method<&I::ConsumeProduct>("ConsumeProduct")
      .Method<&I::QueryPurchases>("QueryPurchases")
      .Method<&I::RefreshLocalPurchases>("RefreshLocalPurchases")
      .Method<&I::IAPList>("IAPList")
      .Method<&I::IAPVivoPay>("IAPVivoPay");
}

void BindAnalytics(lua::Binder& bind) {
  using A = Lumeno::Rumtime::LumenoAnalyse::LumenoAnalyseSystem;
  bind.Class<A>("Lumeno.Rumtime.LumenoAnalyse.LumenoAnalyseSystem")
      .StaticMethod<&A::GetInstance>("GetInstance")
      .StaticMethod<lua::Select<void(const std::string&)>(&A::SetAppEventReportUrlDic)>("SetAppEventReportUrlDic")
      .StaticMethod<lua::Select<void(const std::string&)>(&A::ReportEvent)>("ReportEvent")
      .StaticMethod<&A::RetryReportCachedEvents>("RetryReportCachedEvents");
}

void BindHaptics(lua::Binder& bind) {
  using V = VibrationsEffectShowLua;
  bind.Class<V>("VibrationsEffectShowLua")
      .StaticMethod<[](std::string path) -> V* {
        engine::GameObject* go = engine::GameObject::Find(path);
        return go ? go->GetComponent<V>() : nullptr;
      }>("Find")
      .Method<&V::PlayHapticClip>("PlayHapticClip")
      .Method<&V::ReleaseHaptic>("ReleaseHaptic")
      .Field<&V::hapticClipFolder>("HapticClip资源路径");
}

}  // namespace

void BindServices(lua::Binder& bind) {
  BindLocation(bind);
  BindQr(bind);
  BindApple(bind);
  BindSocial(bind);
  BindAppPlatform(bind);
  BindPurchases(bind);
  BindAnalytics(bind);
  BindHaptics(bind);
}

}  // namespace tabla
