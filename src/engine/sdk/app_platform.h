// The app-platform SDK's stand-in: the dependency check, cloud messaging (messages, the token, topic
// subscriptions), dynamic links (received links, short links) and analytics. Every call is journaled
// with the kind "sdk" (class "AppPlatform"; tokens as "***"). Continuations, like the real SDK's
// task continuations dispatched to the main thread, run at the start of the next frame.
//
// What the SDK hears comes from the fixture's "appPlatform" section:
//   {"dependencyStatus": "Available", "token": "demo-messaging-token",
//    "shortLink": "https://tabla.page.link/Ab3" | "cancel" | "fault", "failTopic": "promo"}
// (defaults: available, a token "fcm-" + 16 hex digits, a short link made from the long one, no
// failing topic) and from the player's commands "sdk push JSON", "sdk token TEXT" and
// "sdk dynamiclink URL". A push JSON is {"notification": {"title", "body", "android":
// {"channel_id"}}, "from", "link", "data": {texts}}, every part optional. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/delegate.h"

namespace engine::sdk {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavilableMissing,
  UnavailablePermission,
  UnavailableUpdaterequired,
  UnavailableUpdating,
  UnavailableOther
};
const char* DependencyStatusName(DependencyStatus status);

struct PushNotification {
  std::string title, body;
  std::optional<std::string> android_channel_id;  // absent without an android part
};

struct PushMessage {
  std::optional<PushNotification> notification;
  std::string from;
  std::string link;
  std::vector<std::pair<std::string, std::string>> data;  // in the message's order

  // Throws std::invalid_argument for a text that is no such object.
  static PushMessage FromJson(const std::string& json);
};

struct ShortLinkResult {
  bool cancelled = false;
  bool faulted = false;
  std::string url;
  std::vector<std::string> warnings;
};

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

class AppPlatform {
 public:
  // Standard event and parameter names.
  static constexpr const char* kEventLogin = "login";
  static constexpr const char* kEventSignUp = "sign_up";
  static constexpr const char* kEventPurchase = "purchase";
  static constexpr const char* kParameterPrice = "price";
  static constexpr const char* kParameterItemBrand = "item_brand";

  static void CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation);

  // Messaging.
  static Delegate<void(const PushMessage&)>& MessageReceived();
  static Delegate<void(const std::string&)>& TokenReceived();
  // The continuation gets the token, or nullopt when the task faulted.
  static void GetToken(std::function<void(std::optional<std::string>)> continuation);
  // The continuation gets nullopt, or the fault's text.
  static void Subscribe(const std::string& topic, std::function<void(std::optional<std::string>)> continuation);

  // Dynamic links.
  static Delegate<void(const std::string&)>& DynamicLinkReceived();
  // `components` describes the link; the short path length is asked for.
  static void GetShortLink(const nlohmann::ordered_json& components,
                           std::function<void(const ShortLinkResult&)> continuation);

  // Analytics.
  static void LogEvent(const std::string& name, const AnalyticsParameters& parameters = {});
  static void SetUserId(const std::string& user_id);

  // What arrives from the platform: delivered to the listeners at once (the commands run at the
  // start of a frame).
  static void DeliverMessage(const PushMessage& message);
  static void DeliverToken(const std::string& token);
  static void DeliverDynamicLink(const std::string& url);

  // Tests: no listeners, no pending work.
  static void Reset();
};

}  // namespace engine::sdk
