// FBWrapper: the scene-object singleton over the social-network SDK (engine/sdk/social.h), used by
// FBToolKit only. Instance() finds the object "MobileToolkit" or makes "FacebookWrapper" and adds the
// component; a second component that wakes destroys its own object.
//
// The operations with a receiver field (login, text post, link post, upload, app request, user
// details, feed) hand the SDK's raw result to the field's receiver at the time the result arrives:
// a newer call of the same operation takes over the older one's result. Profile picture, token
// refresh, app links and app-request deletion keep their receiver with the request.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "engine/sdk/social.h"

namespace engine {
class Texture2D;
}

namespace tabla {

class FBWrapper final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("FBWrapper")
  using TextCallback = std::function<void(const std::string&)>;

  static FBWrapper* Instance();

  std::function<void()> OnInit;
  std::function<void(bool)> OnHideKestro;
  TextCallback OnLogin, OnPostTextToWall, OnPostToWall, OnImageUpload, OnShareWithFriends, OnGetUserDetails,
      OnPostFeedShare;

  static bool IsInitialized() { return engine::sdk::Social::IsInitialized(); }
  static bool IsLoggedIn() { return engine::sdk::Social::IsLoggedIn(); }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideKestro);
  void Login(TextCallback callback, const std::vector<std::string>& permissions);
  void PostTextToWall(TextCallback callback, const std::string& description);
  void FeedShare(TextCallback callback, const std::string& toId, const std::string& link, const std::string& linkName,
                 const std::string& linkCaption, const std::string& linkDescription, const std::string& picture,
                 const std::string& mediaSource);
  void PostToWall(TextCallback callback, const std::string& title, const std::string& caption,
                  const std::string& description, const std::string& image, const std::string& link);
  void UploadImage(TextCallback callback, const engine::Texture2D& image, const std::string& message);
  void ShareWithFriends(TextCallback callback, const std::string& title, const std::string& message,
                        const std::string& data, const std::optional<std::vector<std::string>>& toList,
                        const std::string& filtersStr, std::optional<int> maxRecipients);
  // The picture as a texture, or an error logged; `callback` gets the texture.
  void GetProfilePic(std::function<void(engine::Texture2D*)> callback);
  void GetUserDetails(TextCallback callback);
  void Logout();
  void ActivateApp();
  void RefreshCurrentAccessToken(TextCallback callback);
  static std::string DeserializeFBResult(const std::string& result) { return result; }
  void LogPurchase(const std::string& priceCurrency, float priceAmount, const std::string& packageName);
  void LogAppEvent(float numGold, const std::string& storeItem);
  void LogAppEvent(const std::string& evtName, float valToSum, const nlohmann::ordered_json& paramsMap);
  void AppInvite(const std::string& appLinkUrl, TextCallback callback, const std::string& previewImageUrl);
  void GetAppLink(TextCallback callback);
  void FetchDeferredAppLinkData(TextCallback callback);
  void DelAppRequest(const std::string& requestID, TextCallback callback);

  static void RegisterType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine DownloadPicture(std::string url, std::function<void(engine::Texture2D*)> callback);
  // Hands a raw result to the receiver `field` holds when it arrives.
  engine::sdk::Social::Callback Deliver(TextCallback FBWrapper::*field);
  void Upload(const std::string& png, const std::string& message);

  std::shared_ptr<engine::Texture2D> profilePicture_;  // the latest, kept while the scripts may hold it
};

}  // namespace tabla
