// The attribution SDK's stand-in: configuration, start, event tracking, open-URL reports, the
// current attribution record, and the attribution-changed and deferred-deep-link callbacks, which
// arrive as messages to the object that holds the SDK's component (AttributionComponent), in the
// next frame. Every call is journaled with the kind "sdk" (the app token and the secret as "***").
//
// What the "SDK" hears from its servers comes from the fixture's "attribution" section, read at
// Start ({"attribution": {record}, "deferredDeepLink": "url"}), and from the player commands
// "sdk attribution changed JSON" and "sdk attribution deferred URL".
//
// Log lines: at the Info level and below one line for the start; at Verbose (and only then) one
// line per call. Neither ever shows the app token or the secret. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace engine::sdk {

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };

// The attribution record; absent members are null.
struct AttributionRecord {
  std::optional<std::string> adid, network, adgroup, campaign, creative, clickLabel, trackerName,
      trackerToken, costType;
  std::optional<double> costAmount;
  std::optional<std::string> costCurrency, fbInstallReferrer;

  // Reads the members present in a JSON object; throws std::invalid_argument for a member of the
  // wrong type or a text that is not an object.
  static AttributionRecord FromJson(const nlohmann::json& json);
  // Every member in the order above, absent ones as null.
  nlohmann::ordered_json ToJson() const;
};

struct AttributionEvent {
  std::string token;
  std::optional<double> revenue;
  std::string currency;
  std::vector<std::pair<std::string, std::string>> callbackParameters;
};

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
  bool launchDeferredDeeplink = true;
  std::array<int64_t, 5> secret{};  // id, then four info parts
  std::string fbAppId;
  std::function<void(const AttributionRecord&)> attributionChanged;
  std::function<void(const std::string&)> deferredDeeplink;
};

// The SDK's component, one at a time: one that wakes while another lives destroys its own object.
// Unless startManually, it starts the SDK with a default configuration when it wakes. Derived
// components extend the wake-up and destroy steps through OnAwake and OnDestroyed.
class AttributionComponent : public Component {
 public:
  ENGINE_OBJECT_TYPE("AttributionComponent")

  bool startManually = true;
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Production;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;

  // Message targets of the SDK's callbacks.
  void OnAttributionChangedMessage(const std::string& record_json);
  void OnDeferredDeeplinkMessage(const std::string& url);

  static constexpr const char* kChangedMessage = "OnAttributionChanged";
  static constexpr const char* kDeferredMessage = "OnDeferredDeeplink";

  // Registers the component type and its message targets.
  static void RegisterType();
  // The live component, or null.
  static AttributionComponent* Current();

 protected:
  void Awake() override;
  void OnDestroy() override;
  virtual void OnAwake() {}
  virtual void OnDestroyed() {}
};

class Attribution {
 public:
  // Starts once; a second start is journaled and ignored.
  static void Start(AttributionConfig config);
  static bool IsStarted();
  static void TrackEvent(const AttributionEvent& event);
  static void AppWillOpenUrl(const std::string& url);
  static std::optional<AttributionRecord> GetAttribution();

  // What the servers report: a changed record, a deferred deep link (delivered through the
  // component's object when the SDK has started and has a callback for it; otherwise journaled only).
  static void ChangeAttribution(const AttributionRecord& record);
  static void DeliverDeferredDeeplink(const std::string& url);

  static const std::vector<AttributionEvent>& TrackedEvents();
  static const AttributionConfig* config();
  static void Reset();
};

}  // namespace engine::sdk
