/*
 * Brings the app platform up and carries analytics events, topic subscriptions and dynamic links
 * between it and the scripts. OnInit does its work in the answer to the dependency check, and the
 * static isSuccess it raises there is the gate the sending calls test first. A short link goes
 * from JSON text through CreateDynamicLinkComponents to the SDK, and the outcome returns to the
 * scripts through ShortLinkAnswer. Received links take the opposite way, through the one listener
 * kept in LinkListener.
 */
#include "platform/sdk/firebase_utils.h"

#include <fmt/format.h>

#include <cstdlib>
#include <stdexcept>

#include "core/base/logger.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/link_text.h"
#include "engine/sdk/app_platform.h"
#include "engine/storage/preferences.h"
#include "platform/native/native_utils.h"
#include "platform/native/text_object.h"
#include "platform/sdk/firebase_message_util.h"

namespace tabla {
namespace {

using engine::sdk::AnalyticsParameters;
using engine::sdk::AppPlatform;


engine::Delegate<void(const std::string&)>::ListenerPtr& LinkListener() {
  static engine::Delegate<void(const std::string&)>::ListenerPtr listener;
  return listener;
}

// Only an absent key throws; an empty value is returned like any other. The reference points into
// the object, so the object has to outlive its use.
const std::string& Require(const TextObject& object, const char* key) {
  const std::string* value = object.Find(key);
  if (!value) throw std::invalid_argument(fmt::format("CreateDynamicLinkComponents: the key \"{}\" is missing", key));
  return *value;
}

// Hands back the reference it was given, so it can wrap Require inside an expression; the key is
// there for the error text only.
const std::string& Uri(const std::string& text, const char* key) {
  std::string reason;
  if (!engine::IsAcceptableDeepLink(text, &reason))
    throw std::invalid_argument(fmt::format("CreateDynamicLinkComponents: \"{}\" is not a URI: {}", key, reason));
  return text;
}

// A decimal integer text; 0 for anything else.
long MinimumVersion(const std::string& text) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a leftover error would turn
  // a good "21" into 0.
  errno = 0;
  long v = std::strtol(text.c_str(), &end, 10);
  // "12a" stops at the a and gives 0. The empty text needs its own test, because there the end
  // pointer already stands on the terminator.
  if (text.empty() || *end != '\0' || errno != 0) return 0;
  return v;
}

}  // namespace

void FirebaseUtils::OnInit() {
  AppPlatform::CheckAndFixDependencies([](engine::sdk::DependencyStatus status) {
    if (status != engine::sdk::DependencyStatus::Available) {
      engine::Log::Error(
          fmt::format("Could not resolve all Firebase dependencies: {}", engine::sdk::DependencyStatusName(status)));
      return;
    }
    // OnInit can run more than once; the previous listener goes first, or one link would be
    // delivered twice.
    if (LinkListener()) AppPlatform::DynamicLinkReceived().Remove(LinkListener());
    LinkListener() = engine::Delegate<void(const std::string&)>::Bind(&FirebaseUtils::OnDynamicLink);
    AppPlatform::DynamicLinkReceived().Add(LinkListener());
    FirebaseMessageUtil::Instance()->InitializeFirebase();
    // The flags go up after the listeners are in place, so an exception from the setup above does
    // not leave isSuccess newly raised.
    FirebaseMessageUtil::Instance()->isSuccess = true;
    isSuccess = true;
  });
}

// Works without a completed OnInit too: the link listener is then null, and RemoveFirebase skips
// listeners that were not set.
void FirebaseUtils::OnDestroy() {
  if (LinkListener()) AppPlatform::DynamicLinkReceived().Remove(LinkListener());
  LinkListener() = nullptr;
  FirebaseMessageUtil::Instance()->RemoveFirebase();
}

void FirebaseUtils::Reset() {
  Instance()->OnDestroy();
  isSuccess = false;
}

void FirebaseUtils::OnDynamicLink(const std::string& url) {
  std::string reason;
  if (!engine::IsAcceptableDeepLink(url, &reason)) {
    Logger::Warning("A received dynamic link is dropped: " + reason);
    return;
  }
  // Stored before the event goes out, so a script that reads the preference while handling the
  // event finds this link. A later link overwrites it.
  engine::PlayerPrefs::SetString("ReceivedLink", url);
  NativeUtils::CallBackToLua(std::optional(NativeEventArgs{{"Method", std::string("OnReceivedDeepLink")}, {"url", url}}));
}

std::shared_ptr<DynamicLinkComponents> FirebaseUtils::CreateDynamicLinkComponents(const std::string& jsonData) {
  TextObject object = ParseTextObject(jsonData);
  // A JSON null parses without an error, so it has to be refused here.
  if (object.is_null) throw std::invalid_argument("CreateDynamicLinkComponents: the link description is null");
  const std::string package = engine::Device::identifier();
  nlohmann::ordered_json j;
  j["link"] = Uri(Require(object, "url"), "url");
  j["domainUriPrefix"] = Require(object, "DomainUriPrefix");
  const long android = MinimumVersion(Require(object, "AndroidMinimumVersion"));
  // The version key is required even when no Android block is wanted: "0" leaves the block out and
  // AndroidFallbackUrl is not looked up, while "21" makes that key required as well.
  if (android > 0) {
    j["androidParameters"] = {{"packageName", package},
                              {"minimumVersion", android},
                              {"fallbackUrl", Uri(Require(object, "AndroidFallbackUrl"), "AndroidFallbackUrl")}};
  }
  const std::string* ios = object.Find("IOSMinimumVersion");
  // An absent, empty or "0" version leaves the iOS block out. Otherwise the version stays text, so
  // "14.0" is passed on unchanged, and the other three iOS keys become required.
  if (ios && !ios->empty() && *ios != "0") {
    j["iosParameters"] = {{"bundleId", package},
                          {"iPadBundleId", package},
                          {"minimumVersion", *ios},
                          {"fallbackUrl", Uri(Require(object, "IOSFallbackUrl"), "IOSFallbackUrl")},
                          {"customScheme", Require(object, "IOSCustomScheme")},
                          {"iPadFallbackUrl", Uri(Require(object, "IOSIPadFallbackUrl"), "IOSIPadFallbackUrl")}};
  }
  nlohmann::ordered_json social = {{"title", Require(object, "Title")}, {"description", Require(object, "Description")}};
  // The image may be absent, but one that is given must pass the URI check or the whole
  // description is refused.
  if (const std::string* image = object.Find("ImageUrl")) social["imageUrl"] = Uri(*image, "ImageUrl");
  j["socialMetaTagParameters"] = social;
  auto components = std::make_shared<DynamicLinkComponents>();
  components->json = std::move(j);
  return components;
}

void FirebaseUtils::ShortLinkAnswer(int error, const std::string& url) {
  NativeEventArgs map{{"Method", std::string("OnCreateDeepLink")}};
  if (error == 0) map.emplace_back("url", url);
  map.emplace_back("error", static_cast<std::int64_t>(error));
  NativeUtils::CallBackToLua(std::optional(map));
}

void FirebaseUtils::CreateAndDisplayShortLinkAsync(const std::string& jsonData) {
  // Tested before the JSON is read, so without the SDK even a malformed description answers 3.
  // With it, a bad description leaves as an exception and no event is sent.
  if (!isSuccess) {
    ShortLinkAnswer(3);
    return;
  }
  CreateAndDisplayShortLinkAsync(*CreateDynamicLinkComponents(jsonData), "SHORT");
}

void FirebaseUtils::CreateAndDisplayShortLinkAsync(const DynamicLinkComponents& components,
                                                   const std::string& pathLength) {
  if (!isSuccess) {
    ShortLinkAnswer(3);
    return;
  }
  // Works on a copy, so the caller's components stay without a pathLength and can be used again
  // with another one.
  nlohmann::ordered_json request = components.json;
  request["pathLength"] = pathLength;
  AppPlatform::GetShortLink(request, [](const engine::sdk::ShortLinkResult& result) {
    // Cancellation is tested first, so a result marked both cancelled and faulted answers 1.
    if (result.cancelled) {
      ShortLinkAnswer(1);
    } else if (result.faulted) {
      ShortLinkAnswer(2);
    } else {
      for (const auto& warning : result.warnings) Logger::Infor(warning);
      ShortLinkAnswer(0, result.url);
    }
  });
}

void FirebaseUtils::FirebaseLoginEvent(const std::string& eventGroup, const std::string& eventValue) {
  if (isSuccess) AppPlatform::LogEvent(AppPlatform::kEventLogin, {{eventGroup, eventValue}});
}

void FirebaseUtils::FirebaseSignUpEvent(const std::string& eventGroup, const std::string& eventValue) {
  if (isSuccess) AppPlatform::LogEvent(AppPlatform::kEventSignUp, {{eventGroup, eventValue}});
}

void FirebaseUtils::FirebaseLogEvent(const std::string& eventName, const std::string& eventGroup,
                                     const std::string& eventValue) {
  if (isSuccess) AppPlatform::LogEvent(eventName, {{eventGroup, eventValue}});
}

// A double argument is ambiguous between this overload and the float one, as both conversions rank
// alike; callers pass an int or a float such as 1.5f.
void FirebaseUtils::FirebaseLogEvent(const std::string& eventName, const std::string& eventGroup, int eventValue) {
  if (isSuccess) AppPlatform::LogEvent(eventName, {{eventGroup, static_cast<std::int64_t>(eventValue)}});
}

void FirebaseUtils::FirebaseLogEvent(const std::string& eventName, const std::string& eventGroup, float eventValue) {
  if (isSuccess) AppPlatform::LogEvent(eventName, {{eventGroup, static_cast<double>(eventValue)}});
}

void FirebaseUtils::LogEvent(const std::string& eventName, const std::string& jsonStr) {
  if (!isSuccess) return;
  // Empty text means an event without parameters. Text that fails to parse, or null, ends in the
  // catch below: it is logged and the event is not sent.
  if (jsonStr.empty()) {
    AppPlatform::LogEvent(eventName);
    return;
  }
  try {
    TextObject object = ParseTextObject(jsonStr);
    if (object.is_null) throw std::invalid_argument("the event parameters are null");
    AnalyticsParameters parameters;
    for (auto& [k, v] : object.pairs) parameters.emplace_back(k, v);
    AppPlatform::LogEvent(eventName, parameters);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

// Widening keeps the float's rounding: 4.99f is sent as about 4.98999977.
void FirebaseUtils::FirebaseCharge(float price, const std::string& currency) {
  if (!isSuccess) return;
  AppPlatform::LogEvent(AppPlatform::kEventPurchase, {{AppPlatform::kParameterPrice, static_cast<double>(price)},
                                                      {AppPlatform::kParameterItemBrand, currency}});
}

void FirebaseUtils::SetUserId(const std::string& userId) {
  if (isSuccess) AppPlatform::SetUserId(userId);
}

// The SDK's answer is discarded here, while FirebaseMessageUtil::SubscribeTopic logs a fault.
void FirebaseUtils::FirebaseSubrise(const std::string& account) {
  if (isSuccess) AppPlatform::Subscribe(account, [](std::optional<std::string>) {});
}

}  // namespace tabla
