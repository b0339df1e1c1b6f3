/*
 * Turns the scripts' social calls into FBWrapper calls and sends the answers back as native
 * events. A typical call passes a receiver made by InfoTo, which knows only the event's name; when
 * the SDK answers, Send puts the raw text into a map and gives it to NativeUtils. FacebookInit
 * starts the SDK once, and its completion also sets up the Java share class. The image, video and
 * text shares do not use FBWrapper: they go through CallShare to Java and send no event from here.
 */
#include "platform/sdk/fb_toolkit.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "core/base/number_text.h"
#include "engine/base/log.h"
#include "engine/java/journal.h"
#include "engine/scene/application.h"
#include "platform/native/java_call.h"
#include "platform/native/native_utils.h"
#include "platform/native/sdk_mgr.h"
#include "platform/sdk/fb_wrapper.h"
#include "platform/sdk/other_wrappers.h"

namespace tabla {
namespace {

constexpr const char* kShareClass = "com.quenlix.social.Share";

// Builds a map of two entries with the event name first: Send("OnFBHideKestro", "isShow", true)
// gives "Method" = "OnFBHideKestro" and "isShow" = true.
void Send(const char* method, const char* key, NativeEventValue value) {
  NativeUtils::CallBackToLua(NativeEventArgs{{"Method", std::string(method)}, {key, std::move(value)}});
}

// The receiver that sends a raw result as the event `method`'s "info".
FBWrapper::TextCallback InfoTo(const char* method) {
  // Only the pointer is captured, so method must outlive the receiver; the string literals passed
  // in this code do.
  return [method](const std::string& raw) { Send(method, "info", raw); };
}

std::vector<std::string> TextList(const std::string& json, const char* what) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an array; bad
  // JSON and JSON of another kind thus end in the same exception below. "[]" is accepted and gives
  // an empty list.
  nlohmann::json list = nlohmann::json::parse(json, nullptr, false);
  if (!list.is_array()) throw std::invalid_argument(std::string(what) + " is not a JSON list: " + json);
  std::vector<std::string> out;
  for (const auto& item : list) {
    // One wrong item rejects the whole list: ["a", 1] throws and does not give a list of "a"
    // alone.
    if (!item.is_string()) throw std::invalid_argument(std::string(what) + " holds a value that is not a text");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Returns silently off Android, and on Android drops whatever the Java method returns, so callers
// learn nothing about the outcome.
void CallShare(const char* method, std::vector<engine::java::Value> args,
               engine::java::Type result = engine::java::Type::Void) {
  if (!engine::Application::isAndroid()) return;
  CallStaticJava(kShareClass, method, result, std::move(args));
}

}  // namespace

void FBToolKit::OnInit() {
  RecordWrapperCall("FBToolKit", "OnInit");
  FacebookInit();
}

// A pause is only journaled; no SDK call follows from it.
void FBToolKit::OnApplicationPause(bool isPause) {
  RecordWrapperCall("FBToolKit", "OnApplicationPause", {{{"type", "boolean"}, {"value", isPause}}},
                    isPause ? "(true)" : "(false)");
}

void FBToolKit::FacebookInit() {
  // Both tests are needed. IsInitialized covers a finished start, and facebookInitint covers the
  // time until then, when a second Init would replace the callbacks stored in the wrapper.
  if (FBWrapper::IsInitialized() || facebookInitint) return;
  facebookInitint = true;
  // The Java share class is set up only once the SDK reports that its own start is complete.
  FBWrapper::Instance()->Init([] { InitFacebookShare(); },
                              [](bool isShown) { Send("OnFBHideKestro", "isShow", isShown); });
}

void FBToolKit::FacebookActivateApp() {
  RecordWrapperCall("FBToolKit", "FacebookActivateApp");
  // Before the SDK is ready this only starts it. The activation is not lost, because the wrapper
  // calls ActivateApp itself when the start completes.
  if (FBWrapper::IsInitialized())
    FBWrapper::Instance()->ActivateApp();
  else
    FacebookInit();
}

void FBToolKit::FacebookLogin(const std::string& json) {
  if (!FBWrapper::IsInitialized()) {
    // Failures use the same event name but the key "error" in place of "info", so a script waiting
    // for "OnFBLogin" still gets an answer.
    Send("OnFBLogin", "error", std::string("Facebook init faild"));
    return;
  }
  try {
    // The permission list is parsed before Login is entered; a bad list therefore reaches the
    // catch below without the wrapper's receiver being touched.
    FBWrapper::Instance()->Login(InfoTo("OnFBLogin"), TextList(json, "FacebookLogin: the permissions"));
  } catch (const std::exception& e) {
    Send("OnFBLogin", "error", std::string(e.what()));
  }
}

void FBToolKit::FacebookRefreshAccessToken() {
  FBWrapper::Instance()->RefreshCurrentAccessToken(InfoTo("OnFBRefreshAccessToken"));
}

void FBToolKit::FacebookFeedShare(const std::string& toId, const std::string& link, const std::string& linkName,
                                  const std::string& linkCaption, const std::string& linkDescription,
                                  const std::string& picture, const std::string& mediaSource) {
  FBWrapper::Instance()->FeedShare(InfoTo("OnFeedShare"), toId, link, linkName, linkCaption, linkDescription, picture,
                                   mediaSource);
}

void FBToolKit::FacebookPostToWall(const std::string& title, const std::string& caption,
                                   const std::string& description, const std::string& image,
                                   const std::string& link) {
  FBWrapper::Instance()->PostToWall(InfoTo("OnFBPostToWall"), title, caption, description, image, link);
}

void FBToolKit::FacebookUploadImage(const engine::Texture2D* image, const std::string& message) {
  // Must come before the call, since the wrapper takes the image by reference and a null pointer
  // cannot be turned into one.
  if (!image) throw std::invalid_argument("FacebookUploadImage: no image");
  FBWrapper::Instance()->UploadImage(InfoTo("OnFBUploadImage"), *image, message);
}

void FBToolKit::FacebookShareWithFriends(const std::string& title, const std::string& message,
                                         const std::string& data, const std::string& toListJson,
                                         const std::string& filtersStr, std::optional<int> maxRecipients) {
  // Stays unset for an empty text, which is not the same as "[]": that gives a list that is
  // present and empty.
  std::optional<std::vector<std::string>> to;
  if (!toListJson.empty()) to = TextList(toListJson, "FacebookShareWithFriends: the recipients");
  FBWrapper::Instance()->ShareWithFriends(InfoTo("OnFBShareWithFriends"), title, message, data, to, filtersStr,
                                          maxRecipients);
}

void FBToolKit::FacebookGetProfilePic() {
  // The receiver takes a texture and not a text, so it cannot be made by InfoTo.
  FBWrapper::Instance()->GetProfilePic(
      [](engine::Texture2D* texture) { SDKMgr::Instance()->TextureNotifyHandle("OnFBGetProfilePic", texture); });
}

void FBToolKit::FacebookGetUserDetails() {
  FBWrapper::Instance()->GetUserDetails(InfoTo("OnFBGetUserDetail"));
}

void FBToolKit::FacebookLogout() {
  FBWrapper::Instance()->Logout();
}

void FBToolKit::FacebookLogPurchase(const std::string& priceCurrency, float priceAmount,
                                    const std::string& packageName) {
  FBWrapper::Instance()->LogPurchase(priceCurrency, priceAmount, packageName);
}

void FBToolKit::FacebookLogAppEvent(float numGold, const std::string& storeItem) {
  if (FBWrapper::IsInitialized()) FBWrapper::Instance()->LogAppEvent(numGold, storeItem);
}

void FBToolKit::FacebookLogAppEvent(const std::string& evtName, float valToSum, const std::string& paramsMapJson) {
  // The redacted text serves the readable journal line and the message of the exception below.
  const std::string params = engine::java::Redact(paramsMapJson);
  // Journaled before the test for a finished start, so calls that come too early still show in the
  // journal.
  RecordWrapperCall("FBToolKit", "FacebookLogAppEvent",
                    {engine::java::TypedText(evtName),
                     {{"type", "float"}, {"value", valToSum}},
                     engine::java::TypedText(paramsMapJson)},
                    "(" + evtName + ", " + FloatText(valToSum) + ", " + params + ")");
  if (!FBWrapper::IsInitialized()) return;
  // An empty text keeps this empty object. The ordered type keeps the parameters in the order in
  // which they were written.
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  if (!paramsMapJson.empty()) {
    parameters = nlohmann::ordered_json::parse(paramsMapJson, nullptr, false);
    // Reached only after the start has finished; before that, a malformed text returns above
    // without an exception.
    if (!parameters.is_object())
      throw std::invalid_argument("FacebookLogAppEvent: the parameters are not a JSON object: " + params);
  }
  FBWrapper::Instance()->LogAppEvent(evtName, valToSum, parameters);
}

void FBToolKit::LogCompleteRegistrationEvent(const std::string& registrationMethod) {
  if (!FBWrapper::IsInitialized()) return;
  FBWrapper::Instance()->LogAppEvent("fb_mobile_complete_registration", 0.0f,
                                     nlohmann::ordered_json{{"fb_registration_method", registrationMethod}});
}

void FBToolKit::FacebookInviteApp(const std::string& applinkurl, const std::string& previewImageUrl) {
  if (!FBWrapper::IsInitialized()) return;
  // No receiver is passed, so the scripts get no event from an invite.
  FBWrapper::Instance()->AppInvite(applinkurl, nullptr, previewImageUrl);
}

void FBToolKit::FacebookAppLink() {
  if (FBWrapper::IsInitialized()) FBWrapper::Instance()->GetAppLink(InfoTo("OnFBAppLink"));
}

void FBToolKit::FacebookDeferredAppLinkData() {
  if (FBWrapper::IsInitialized()) FBWrapper::Instance()->FetchDeferredAppLinkData(InfoTo("OnFBDeferredAppLink"));
}

void FBToolKit::FacebookDelAppRequest(const std::string& requestID) {
  if (FBWrapper::IsInitialized()) FBWrapper::Instance()->DelAppRequest(requestID, InfoTo("OnFBDelAppRequest"));
}

void FBToolKit::InitFacebookShare() {
  // The Java method's return type is given in place of the Void default, though CallShare does not
  // use the value.
  CallShare("InitFacebookShare", {}, engine::java::Type::Boolean);
}
void FBToolKit::FacebookImageShare(const std::string& url) {
  CallShare("facebookImageShareUrl", {JString(url)});
}
void FBToolKit::FacebookLocalImageShare(const std::string& localUrl) {
  CallShare("facebookImageShareLocal", {JString(localUrl)});
}
void FBToolKit::FacebookVideoShare(const std::string& url) {
  // The method is chosen by this text at run time, so a change here must go together with the Java
  // class.
  CallShare("fecebookVideoShare", {JString(url)});
}
void FBToolKit::FacebookTextShare(const std::string& text, const std::string& url) {
  CallShare("facebookTextShare", {JString(text), JString(url)});
}

}  // namespace tabla
