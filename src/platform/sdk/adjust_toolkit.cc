/*
 * Starts the attribution SDK from the settings and passes its news on to the scripts as native
 * events. Init creates the component, fills the configuration, whose two callbacks lead to
 * attributionChangedDelegate and DeepLinkNotify, and sets isInit last; RecordEvent and the
 * deep-link accessors do nothing before that. Links from the launch URL, the running device and
 * the SDK pass AcceptDeepLink before the component keeps them in deepLinkUrl.
 */
#include "platform/sdk/adjust_toolkit.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "core/base/logger.h"
#include "core/config/app_const.h"
#include "core/config/third_party_const.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "platform/native/native_event_const.h"
#include "platform/native/native_utils.h"
#include "platform/native/text_object.h"

namespace tabla {
namespace {

namespace sdk = engine::sdk;

// The warning is built from the place and the reason; the link itself is not added to it.
bool AcceptDeepLink(const std::string& url, const char* where) {
  std::string reason;
  if (engine::IsAcceptableDeepLink(url, &reason)) return true;
  Logger::Warning(fmt::format("{}: a deep link dropped because {}", where, reason));
  return false;
}

// True only when the whole text is one number in range: "12x", " 12" and "+5" all fail. A failed
// parse may still have written to out ("12x" leaves 12 there), so callers must go by the result.
template <class T>
bool ParseWhole(const std::string& text, T* out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *out);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// Any count of parts other than five gives zeros without a log line: "1,2,3" has three parts, and
// "1,2,3,4,5," has six because the text after the last comma counts as an empty part.
std::array<int64_t, 5> ParseSecret(const std::string& text) {
  std::array<int64_t, 5> secret{};
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    // For the last part comma is npos; the count is then far too large and substr cuts it at the
    // end of the text.
    parts.push_back(text.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (parts.size() != 5) return secret;
  for (size_t i = 0; i < 5; ++i) {
    if (!ParseWhole(parts[i], &secret[i])) {
      engine::Log::Error(
          fmt::format("adjustSecret: part {} is not a signed 64-bit decimal; five zeros are used", i + 1));
      // Returns fresh zeros and not secret, which already holds the earlier parts: "1,2,x,4,5"
      // would otherwise give 1,2,0,0,0.
      return {};
    }
  }
  return secret;
}

}  // namespace

void AdjustComponent::RegisterType() {
  engine::TypeRegistry::AddComponent<AdjustComponent>().Base<sdk::AttributionComponent>().Message(
      "OnDirectDeepLink", &AdjustComponent::OnDirectDeepLink);
}

void AdjustComponent::OnAwake() {
  gameObject()->MarkSurvivesSceneLoad();
  // The listener holds a handle and not this, so a link that arrives after the component is gone
  // is ignored.
  engine::Handle<AdjustComponent> self(this);
  listener_ = engine::Delegate<void(const std::string&)>::BindCallable([self](const std::string& url) {
    if (AdjustComponent* c = self.get()) c->OnDirectDeepLink(url);
  });
  // The same listener_ must be kept for OnDestroyed, which removes it by that pointer.
  engine::Device::DeepLinkActivated().Add(listener_);
  const std::string& launch = engine::Device::absoluteURL();
  if (!launch.empty() && AcceptDeepLink(launch, "Adjust launch URL")) {
    sdk::Attribution::AppWillOpenUrl(launch);
    deepLinkUrl = launch;
  }
}

void AdjustComponent::OnDestroyed() {
  engine::Device::DeepLinkActivated().Remove(listener_);
}

void AdjustComponent::OnDirectDeepLink(const std::string& url) {
  if (url.empty()) return;
  if (!AcceptDeepLink(url, "Adjust.OnDirectDeepLink")) return;
  sdk::Attribution::AppWillOpenUrl(url);
  DeepLinkNotify(url);
}

void AdjustComponent::DeepLinkNotify(const std::string& url) {
  // Tested here as well because the SDK's deferred link comes straight to this method; a link from
  // OnDirectDeepLink passes the test twice.
  if (!AcceptDeepLink(url, "Adjust.DeepLinkNotify")) return;
  // Stored before the event goes out, so a script that asks for the link while handling the event
  // gets the new one.
  deepLinkUrl = url;
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string(NativeEventConst::ADJUST_RECEIVE_Link)}, {"deepLink", url}});
}

void AdjustToolKit::Init() {
  std::string app_key;
  if (!ThirdPartyConst::TryGetValue("adjustAppKey", &app_key)) return;
  std::string secret_text;
  std::array<int64_t, 5> secret{};
  if (ThirdPartyConst::TryGetValue("adjustSecret", &secret_text)) secret = ParseSecret(secret_text);

  engine::GameObject* object = engine::World::Require().CreateGameObject("Adjust");
  object->AddComponent<AdjustComponent>();
  // A second start (a second root) makes a second object, which goes: the SDK keeps its component.
  curAdjust = engine::Handle<AdjustComponent>(dynamic_cast<AdjustComponent*>(sdk::AttributionComponent::Current()));

  sdk::AttributionConfig config;
  config.appToken = app_key;
  config.environment =
      AppConst::DebugMode ? sdk::AttributionEnvironment::Sandbox : sdk::AttributionEnvironment::Production;
  config.logLevel = AppConst::DebugMode ? sdk::AttributionLogLevel::Verbose : sdk::AttributionLogLevel::Info;
  config.sendInBackground = false;
  config.launchDeferredDeeplink = true;
  config.secret = secret;
  // Captures this, so the toolkit must live as long as the SDK may call back.
  config.attributionChanged = [this](const sdk::AttributionRecord& r) { attributionChangedDelegate(r); };
  std::string fb_app_id;
  if (ThirdPartyConst::TryGetValue("adjustFacebookAppKey", &fb_app_id)) config.fbAppId = fb_app_id;
  // The callback keeps its own copy of the handle; a later change of curAdjust, as in Reset, does
  // not redirect it.
  engine::Handle<AdjustComponent> handle = curAdjust;
  config.deferredDeeplink = [handle](const std::string& url) {
    if (AdjustComponent* c = handle.get()) c->DeepLinkNotify(url);
  };
  sdk::Attribution::Start(std::move(config));
  isInit = true;
}

void AdjustToolKit::RecordEvent(const std::string& eventName, const std::string& jsonStr) {
  if (!isInit) return;
  try {
    sdk::AttributionEvent event;
    event.token = eventName;
    // An empty text ends here and tracks nothing, while "{}" tracks the event without parameters.
    if (jsonStr.empty()) return;
    TextObject pairs = ParseTextObject(jsonStr);
    const std::string* money = pairs.Find("Money");
    const std::string* currency = pairs.Find("Currency");
    // Revenue needs both keys: "Money" "9.99" with "Currency" "USD" gives 9.99 in USD, while one
    // alone leaves the revenue unset. Either way both stay among the callback parameters.
    if (money && currency) {
      double amount = 0;
      // from_chars also reads "inf" and "nan" as numbers, hence the test for a finite amount.
      if (!ParseWhole(*money, &amount) || !std::isfinite(amount))
        throw std::invalid_argument("RecordEvent: \"Money\" is not a number");
      event.revenue = amount;
      event.currency = *currency;
    }
    event.callbackParameters = pairs.pairs;
    sdk::Attribution::TrackEvent(event);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

void AdjustToolKit::attributionChangedDelegate(const sdk::AttributionRecord& attribution) {
  // A missing referrer is sent as null, so the key is present in each of these events.
  NativeEventValue referrer = attribution.fbInstallReferrer ? NativeEventValue(*attribution.fbInstallReferrer)
                                                            : NativeEventValue(nullptr);
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string(NativeEventConst::ADJUST_ATTRIBUTION_CHANGE)},
                      {"attribution", attribution.ToJson().dump()},
                      {"fbInstallReferrer", referrer}});
}

std::string AdjustToolKit::GetAttribution() {
  auto record = sdk::Attribution::GetAttribution();
  // Empty text means that the SDK has no attribution record to give.
  return record ? record->ToJson().dump() : std::string();
}

void AdjustToolKit::SetAdjustDeepLink(const std::string& link) {
  if (!isInit) return;
  if (AdjustComponent* c = curAdjust.get()) c->deepLinkUrl = link;
}

std::string AdjustToolKit::GetAdjustDeepLink() {
  if (!isInit) return {};
  AdjustComponent* c = curAdjust.get();
  return c ? c->deepLinkUrl : std::string();
}

// Clears only the toolkit's own state; the "Adjust" object and the started SDK stay as they are.
void AdjustToolKit::Reset() {
  isInit = false;
  curAdjust = nullptr;
}

}  // namespace tabla
