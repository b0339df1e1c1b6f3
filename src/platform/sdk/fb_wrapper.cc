/*
 * Keeps one component as the partner of the social SDK and brings the SDK's answers back to the
 * callers' receivers. Instance finds or creates that component, and Registered remembers it. The
 * login, feed, wall, image, request and user-detail calls store their receiver in a field and give
 * the SDK a callback from Deliver, which reads the field when the answer arrives; a second call of
 * the same kind therefore replaces the receiver of a pending first one. Token refresh, app links
 * and request deletion hand the receiver to the SDK directly, without DeserializeFBResult.
 */
#include "platform/sdk/fb_wrapper.h"

#include <fmt/format.h>

#include <memory>

#include "engine/assets/texture.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/web_await.h"
#include "engine/scene/world.h"
#include "platform/sdk_utils.h"

namespace tabla {
namespace {

using engine::sdk::GraphForm;
using engine::sdk::GraphMethod;
using engine::sdk::Social;

// A handle and not a plain pointer, so that it reads as null once the component is destroyed and
// Instance then makes a new one.
engine::Handle<FBWrapper>& Registered() {
  static engine::Handle<FBWrapper> handle;
  return handle;
}

// Turns an empty text into "not given", so the SDK can tell a missing link or picture from a
// present one.
std::optional<std::string> Optional(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

}  // namespace

FBWrapper* FBWrapper::Instance() {
  if (FBWrapper* w = Registered().get()) return w;
  // Prefers the existing "MobileToolkit" object as the component's home and creates an object of
  // its own only when there is none.
  engine::GameObject* object = engine::GameObject::Find("MobileToolkit");
  if (!object) object = engine::World::Require().CreateGameObject("FacebookWrapper");
  FBWrapper* wrapper = object->AddComponent<FBWrapper>();
  // Stores the same component that Awake registers, so the handle is right whether or not Awake
  // has already run.
  Registered() = engine::Handle<FBWrapper>(wrapper);
  return wrapper;
}

void FBWrapper::Awake() {
  // The first component wins. A later one destroys its whole game object, not just itself, so
  // anything else on that object goes too.
  if (FBWrapper* other = Registered().get(); other && other != this) {
    engine::Destroy(gameObject());
    return;
  }
  Registered() = engine::Handle<FBWrapper>(this);
}

void FBWrapper::OnDestroy() {
  // Only the registered component clears the handle; a duplicate on its way out must not
  // unregister the one that stays.
  if (Registered().get() == this) Registered() = nullptr;
}

void FBWrapper::RegisterType() {
  engine::TypeRegistry::AddComponent<FBWrapper>();
}

// Takes a pointer to the field and not the receiver itself, so the receiver is looked up only when
// the answer arrives. The answer is dropped if the component is gone or the field is empty.
Social::Callback FBWrapper::Deliver(TextCallback FBWrapper::*field) {
  engine::Handle<FBWrapper> self(this);
  return [self, field](const std::string& raw) {
    FBWrapper* w = self.get();
    if (!w || !(w->*field)) return;
    // Works on a copy, because the receiver may start another call of the same kind, which would
    // overwrite the field and destroy the function while it is running.
    TextCallback receiver = w->*field;
    receiver(DeserializeFBResult(raw));
  };
}

void FBWrapper::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideKestro) {
  OnInit = std::move(onInitComplete);
  OnHideKestro = std::move(onHideKestro);
  engine::Handle<FBWrapper> self(this);
  Social::Init(
      [self] {
        FBWrapper* w = self.get();
        if (!w) return;
        // Activation comes first, then the caller's completion callback; FacebookActivateApp
        // relies on this when it is called before the SDK is ready.
        w->ActivateApp();
        if (w->OnInit) w->OnInit();
      },
      [self](bool isShown) {
        if (FBWrapper* w = self.get(); w && w->OnHideKestro) w->OnHideKestro(isShown);
      });
}

void FBWrapper::Login(TextCallback callback, const std::vector<std::string>& permissions) {
  // Stored before the SDK is called, so that even an immediate answer finds its receiver.
  OnLogin = std::move(callback);
  Social::LogInWithReadPermissions(permissions, Deliver(&FBWrapper::OnLogin));
}

void FBWrapper::PostTextToWall(TextCallback callback, const std::string& description) {
  OnPostTextToWall = std::move(callback);
  Social::API("me/feed", GraphMethod::Post, Deliver(&FBWrapper::OnPostTextToWall), GraphForm{{{"message", description}}, {}});
}

void FBWrapper::FeedShare(TextCallback callback, const std::string& toId, const std::string& link,
                          const std::string& linkName, const std::string& linkCaption,
                          const std::string& linkDescription, const std::string& picture,
                          const std::string& mediaSource) {
  (void)mediaSource;  // the feed dialog always gets an empty media source
  OnPostFeedShare = std::move(callback);
  Social::FeedShare(toId, Optional(link), linkName, linkCaption, linkDescription, Optional(picture), "",
                    Deliver(&FBWrapper::OnPostFeedShare));
}

void FBWrapper::PostToWall(TextCallback callback, const std::string& title, const std::string& caption,
                           const std::string& description, const std::string& image, const std::string& link) {
  (void)caption;
  // With neither image nor link there is nothing for the share dialog, and only the description is
  // posted, without the title. The answer then passes through OnPostTextToWall but reaches the
  // same receiver.
  if (image.empty() && link.empty()) {
    PostTextToWall(std::move(callback), description);
    return;
  }
  OnPostToWall = std::move(callback);
  // Chosen anew for each share, as the social app may have been installed or removed since the
  // last one.
  Social::SetShareDialogMode(SDKUtils::IsInstalled("com.facebook.katana") ? engine::sdk::ShareDialogMode::Native
                                                                          : engine::sdk::ShareDialogMode::Automatic);
  Social::ShareLink(Optional(link), title, description, Optional(image), Deliver(&FBWrapper::OnPostToWall));
}

// Sends the answer to OnImageUpload, which UploadImage must have set beforehand.
void FBWrapper::Upload(const std::string& png, const std::string& message) {
  GraphForm form;
  form.binaries.push_back({"image", "MyImage.png", "image/png", png});
  form.fields.emplace_back("message", message);
  Social::API("me/photos", GraphMethod::Post, Deliver(&FBWrapper::OnImageUpload), std::move(form));
}

void FBWrapper::UploadImage(TextCallback callback, const engine::Texture2D& image, const std::string& message) {
  OnImageUpload = std::move(callback);
  std::vector<uint8_t> bytes = image.EncodeToPNG();
  // The string serves as a byte container: it is built from a range, so zero bytes inside the PNG
  // are kept.
  std::string png(bytes.begin(), bytes.end());
  Social::RefreshCurrentAccessToken(nullptr);
  if (IsLoggedIn()) {
    Upload(png, message);
    return;
  }
  engine::Log::Info("User not logged in!");
  engine::Handle<FBWrapper> self(this);
  // Without a login the upload waits for the refresh to answer and then goes ahead whatever the
  // answer says. The image and message are captured by value because the originals may be gone by
  // then.
  Social::RefreshCurrentAccessToken([self, png, message](const std::string&) {
    if (FBWrapper* w = self.get()) w->Upload(png, message);
  });
}

void FBWrapper::ShareWithFriends(TextCallback callback, const std::string& title, const std::string& message,
                                 const std::string& data, const std::optional<std::vector<std::string>>& toList,
                                 const std::string& filtersStr, std::optional<int> maxRecipients) {
  // Leaves before the receiver is stored, so the caller gets only a log line and no answer, and an
  // earlier request's receiver stays in place.
  if (!IsLoggedIn()) {
    engine::Log::Info("User not logged in!");
    return;
  }
  OnShareWithFriends = std::move(callback);
  std::optional<std::vector<std::string>> to = toList, filters;
  // A filter takes the place of the recipients: with a filter text and the list "1", "2", only the
  // filter is sent.
  if (!filtersStr.empty()) {
    filters = std::vector<std::string>{filtersStr};
    to.reset();
  }
  Social::AppRequest(message, to, filters, {}, maxRecipients, data.empty() ? "{}" : data, title,
                     Deliver(&FBWrapper::OnShareWithFriends));
}

void FBWrapper::GetProfilePic(std::function<void(engine::Texture2D*)> callback) {
  if (!IsLoggedIn()) {
    engine::Log::Info("User not logged in!");
    return;
  }
  // Reads the token only after the login test above, because it is dereferenced here. User id "42"
  // gives the path "/42/picture?type=large" after the Graph address.
  const std::string url = Social::GraphUrl() + "/" + Social::CurrentAccessToken()->userId + "/picture?type=large";
  StartCoroutine(DownloadPicture(url, std::move(callback)), "FBWrapper.GetProfilePic");
}

// The parameters are taken by value so that they live in the coroutine's frame; references could
// dangle once it is suspended at co_await. A failed download or an unreadable image is logged and
// the callback is not called.
engine::Routine FBWrapper::DownloadPicture(std::string url, std::function<void(engine::Texture2D*)> callback) {
  auto request = engine::WebRequest::Get(url);
  request->set_timeout(30);
  request->Send();
  co_await engine::WaitForRequest(request);
  if (request->result() != engine::WebResult::Success) {
    engine::Log::Error(request->error());
    co_return;
  }
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  std::string error;
  if (!texture->LoadImage(request->bytes(), &error)) {
    engine::Log::Error("The profile picture is not an image: " + error);
    co_return;
  }
  // Keeps the texture alive after the coroutine ends, since the callback gets only a plain
  // pointer. The next picture replaces it, so a receiver must not count on the pointer beyond
  // that.
  profilePicture_ = texture;
  if (callback) callback(texture.get());
}

void FBWrapper::GetUserDetails(TextCallback callback) {
  if (!IsLoggedIn()) {
    engine::Log::Info("User not logged in!");
    return;
  }
  OnGetUserDetails = std::move(callback);
  Social::API("/me?fields=id,name,first_name,last_name,email,link,gender,locale", GraphMethod::Get,
              Deliver(&FBWrapper::OnGetUserDetails));
}

void FBWrapper::Logout() {
  if (IsLoggedIn()) Social::LogOut();
}

void FBWrapper::ActivateApp() {
  if (!IsInitialized()) {
    engine::Log::Warning("FBWrapper.ActivateApp: the SDK is not initialised");
    return;
  }
  Social::ActivateApp();
}

void FBWrapper::RefreshCurrentAccessToken(TextCallback callback) {
  // The receiver belongs to this one request, so a later refresh does not replace it.
  Social::RefreshCurrentAccessToken(std::move(callback));
}

void FBWrapper::LogPurchase(const std::string& priceCurrency, float priceAmount, const std::string& packageName) {
  // The SDK takes the amount before the currency, the reverse of this method's order.
  Social::LogPurchase(priceAmount, priceCurrency, {{"mygame_packagename", packageName}});
}

void FBWrapper::LogAppEvent(float numGold, const std::string& storeItem) {
  Social::LogAppEvent("fb_mobile_spent_credits", numGold, {{"mygame_purchased_item", storeItem}});
}

void FBWrapper::LogAppEvent(const std::string& evtName, float valToSum, const nlohmann::ordered_json& paramsMap) {
  Social::LogAppEvent(evtName, valToSum, paramsMap);
}

void FBWrapper::AppInvite(const std::string& appLinkUrl, TextCallback callback, const std::string& previewImageUrl) {
  (void)appLinkUrl, (void)callback, (void)previewImageUrl;
  // The receiver is not called, so nothing may wait for an answer to an invite.
  engine::Log::Warning("FBWrapper.AppInvite: app invites were withdrawn by the social network");
}

void FBWrapper::GetAppLink(TextCallback callback) {
  Social::GetAppLink(std::move(callback));
}

void FBWrapper::FetchDeferredAppLinkData(TextCallback callback) {
  Social::FetchDeferredAppLinkData(std::move(callback));
}

void FBWrapper::DelAppRequest(const std::string& requestID, TextCallback callback) {
  // Deletion takes two requests: the first asks for the user's own id, the second deletes the
  // object named by request and user, so request "77" and user "42" give "77_42". The callback
  // captures values and not this, so it does not need the component to be alive.
  Social::API("me?fields=id", GraphMethod::Get, [requestID, callback](const std::string& raw) {
    std::string id;
    nlohmann::json answer = nlohmann::json::parse(raw, nullptr, false);
    // An answer that is not an object, or has no "id" text, leaves id empty; the deletion then
    // stops with a warning and the receiver is not called.
    if (answer.is_object() && answer.contains("id") && answer["id"].is_string()) id = answer["id"].get<std::string>();
    if (id.empty()) {
      engine::Log::Warning(fmt::format("FacebookDelAppRequest 找不到自己的Facebook ID info ={0}", raw));
      return;
    }
    Social::API(fmt::format("{0}_{1}", requestID, id), GraphMethod::Delete, callback);
  });
}

}  // namespace tabla
