// FBToolKit: the scripts' social-network wrapper. Each call becomes an FBWrapper call (engine/sdk's
// stand-in below it) and each result a native event ("OnFBLogin", "OnFBPostToWall", ...) whose
// "info" is the SDK's raw result text; the profile picture goes on the object road as
// "OnFBGetProfilePic". The initialisation starts once per process (facebookInitint); the app events,
// app links, invites and request deletion need it done and do nothing before. The five share calls go
// to the app's Java class "com.quenlix.social.Share", on Android only.
//
// The core reaches OnInit, FacebookActivateApp and FacebookLogAppEvent through SDKWrappersLink; those
// three calls are journaled (kind "sdk", class "FBToolKit") as the other wrappers' hooks are.
#pragma once

#include <optional>
#include <string>

#include "platform/sdk/sdk_behaviour.h"

namespace engine {
class Texture2D;
}

namespace tabla {

class FBToolKit final : public SDKBehaviour<FBToolKit> {
 public:
  static inline bool facebookInitint = false;

  void OnInit() override;
  void OnApplicationPause(bool isPause) override;

  static void FacebookInit();
  static void FacebookActivateApp();
  void FacebookLogin(const std::string& json);
  void FacebookRefreshAccessToken();
  void FacebookFeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                         const std::string& linkCaption, const std::string& linkDescription,
                         const std::string& picture, const std::string& mediaSource);
  void FacebookPostToWall(const std::string& title, const std::string& caption, const std::string& description,
                          const std::string& image, const std::string& link);
  // Throws std::invalid_argument for a null image.
  void FacebookUploadImage(const engine::Texture2D* image, const std::string& message);
  // Throws std::invalid_argument for a recipient list that is not a JSON list of texts.
  void FacebookShareWithFriends(const std::string& title, const std::string& message, const std::string& data,
                                const std::string& toListJson, const std::string& filtersStr,
                                std::optional<int> maxRecipients);
  void FacebookGetProfilePic();
  void FacebookGetUserDetails();
  void FacebookLogout();
  void FacebookLogPurchase(const std::string& priceCurrency, float priceAmount, const std::string& packageName);
  void FacebookLogAppEvent(float numGold, const std::string& storeItem);
  // Throws std::invalid_argument for a parameter text that is not empty and not a JSON object.
  static void FacebookLogAppEvent(const std::string& evtName, float valToSum, const std::string& paramsMapJson);
  void LogCompleteRegistrationEvent(const std::string& registrationMethod);
  void FacebookInviteApp(const std::string& applinkurl, const std::string& previewImageUrl);
  void FacebookAppLink();
  void FacebookDeferredAppLinkData();
  void FacebookDelAppRequest(const std::string& requestID);

  static void InitFacebookShare();
  void FacebookImageShare(const std::string& url);
  void FacebookLocalImageShare(const std::string& localUrl);
  void FacebookVideoShare(const std::string& url);
  void FacebookTextShare(const std::string& text, const std::string& url);

  // Tests: initialisation not started.
  static void Reset() { facebookInitint = false; }
};

}  // namespace tabla
