/*
 * Keeps the SDK's started flag, configuration, attribution record and tracked events in one static
 * State, and routes server reports back to the game. A report enters through ChangeAttribution or
 * DeliverDeferredDeeplink, is journaled, and is posted by Callback as a message to the component's
 * object; the component's handler then calls the function stored in the configuration. That path
 * needs a completed Start, a configured callback, a registered component type and a current World.
 * Awake therefore stores the component before it may call Start, which can already produce reports
 * from the fixture.
 */
#include "engine/sdk/attribution.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/java/fixture.h"
#include "engine/java/journal.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine::sdk {
namespace {

struct State {
  bool started = false;
  AttributionConfig config;
  std::optional<AttributionRecord> record;
  std::vector<AttributionEvent> tracked;
  Handle<AttributionComponent> component;
};

State& S() {
  static State state;
  return state;
}

using Json = nlohmann::ordered_json;

void Record(const char* method, Json args) {
  java::Journal::Global().Add({"sdk", "Attribution", method, std::move(args), Json{{"type", "void"}}});
}

// False until Start has stored its configuration, so calls made earlier write no verbose line.
bool Verbose() {
  return S().started && S().config.logLevel == AttributionLogLevel::Verbose;
}

void VerboseLine(const std::string& line) {
  if (Verbose()) Log::Info("Attribution [verbose] " + line);
}

const char* EnvironmentName(AttributionEnvironment e) {
  return e == AttributionEnvironment::Sandbox ? "sandbox" : "production";
}

// The names follow the order of AttributionLogLevel, whose value is the index; a level added to
// the enum needs its name at the same position.
const char* LevelName(AttributionLogLevel l) {
  static const char* names[] = {"verbose", "debug", "info", "warn", "error", "assert", "suppress"};
  return names[static_cast<int>(l)];
}

// Posts `method(argument)` to the component's object, in the next frame.
void Callback(const char* method, std::string argument) {
  AttributionComponent* c = S().component.get();
  World* world = World::Current();
  // A report that finds no component or world is dropped with a warning, not queued for a
  // component that wakes later.
  if (!c || !world) {
    Log::Warning(fmt::format("Attribution: no component to deliver {} to", method));
    return;
  }
  // The target is found by the object's name, not by pointer, so the name has to lead to the
  // object that holds the component.
  world->PostMessage(c->gameObject()->name(), method, std::move(argument));
}

// Absent and null both give nullopt, so a record written by ToJson, with its nulls, can be read
// back by FromJson.
std::optional<std::string> OptText(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::invalid_argument(fmt::format("attribution member {} is not a text", key));
  return it->get<std::string>();
}

}  // namespace

AttributionRecord AttributionRecord::FromJson(const nlohmann::json& j) {
  if (!j.is_object()) throw std::invalid_argument("an attribution record is a JSON object");
  AttributionRecord r;
  r.adid = OptText(j, "adid");
  r.network = OptText(j, "network");
  r.adgroup = OptText(j, "adgroup");
  r.campaign = OptText(j, "campaign");
  r.creative = OptText(j, "creative");
  r.clickLabel = OptText(j, "clickLabel");
  r.trackerName = OptText(j, "trackerName");
  r.trackerToken = OptText(j, "trackerToken");
  r.costType = OptText(j, "costType");
  if (auto it = j.find("costAmount"); it != j.end() && !it->is_null()) {
    // Integers pass as well: a costAmount of 2 is stored as 2.0, while the text "2" throws.
    if (!it->is_number()) throw std::invalid_argument("attribution member costAmount is not a number");
    r.costAmount = it->get<double>();
  }
  r.costCurrency = OptText(j, "costCurrency");
  r.fbInstallReferrer = OptText(j, "fbInstallReferrer");
  return r;
}

Json AttributionRecord::ToJson() const {
  Json out;
  // Creates the key even for an absent value. The order of these calls is the order of the output,
  // since Json keeps insertion order.
  auto put = [&out](const char* key, const std::optional<std::string>& v) {
    out[key] = v ? Json(*v) : Json(nullptr);
  };
  put("adid", adid);
  put("network", network);
  put("adgroup", adgroup);
  put("campaign", campaign);
  put("creative", creative);
  put("clickLabel", clickLabel);
  put("trackerName", trackerName);
  put("trackerToken", trackerToken);
  put("costType", costType);
  out["costAmount"] = costAmount ? Json(*costAmount) : Json(nullptr);
  put("costCurrency", costCurrency);
  put("fbInstallReferrer", fbInstallReferrer);
  return out;
}

void AttributionComponent::RegisterType() {
  // Binds the two message names that Callback posts to their handlers. Both sides use the same
  // constants, so a renamed message stays in step.
  TypeRegistry::AddComponent<AttributionComponent>()
      .Message(kChangedMessage, &AttributionComponent::OnAttributionChangedMessage)
      .Message(kDeferredMessage, &AttributionComponent::OnDeferredDeeplinkMessage);
}

AttributionComponent* AttributionComponent::Current() {
  return S().component.get();
}

void AttributionComponent::Awake() {
  if (AttributionComponent* other = S().component.get(); other && other != this) {
    // Destroys the whole object, including its other components, and returns before OnAwake, so a
    // duplicate neither replaces the live component nor starts the SDK.
    Destroy(gameObject());
    return;
  }
  S().component = Handle<AttributionComponent>(this);
  // Runs before startManually and the other fields are read, so a derived component can still set
  // the token, environment or level here and have Start use them.
  OnAwake();
  if (!startManually) {
    // This configuration carries no callbacks, so reports that Start reads from the fixture are
    // journaled, and a record is stored, but no message is posted.
    AttributionConfig config;
    config.appToken = appToken;
    config.environment = environment;
    config.logLevel = logLevel;
    Attribution::Start(std::move(config));
  }
}

void AttributionComponent::OnDestroy() {
  if (S().component.get() != this) return;  // a duplicate that never woke as the SDK's
  // Called while the component is still registered, so a derived class can use Current() during
  // its cleanup.
  OnDestroyed();
  S().component = nullptr;
}

void AttributionComponent::OnAttributionChangedMessage(const std::string& record_json) {
  // Parses the text that ChangeAttribution dumped. A message posted by other code with malformed
  // JSON or wrongly typed members makes this throw.
  AttributionRecord record = AttributionRecord::FromJson(nlohmann::json::parse(record_json));
  // The callback is tested again because the message arrives a frame after it was posted, and
  // Reset may have cleared the configuration in between.
  if (S().config.attributionChanged) S().config.attributionChanged(record);
}

void AttributionComponent::OnDeferredDeeplinkMessage(const std::string& url) {
  if (S().config.deferredDeeplink) S().config.deferredDeeplink(url);
}

void Attribution::Start(AttributionConfig config) {
  Json args = Json::array();
  Json c;
  c["appToken"] = "***";
  c["environment"] = EnvironmentName(config.environment);
  c["logLevel"] = LevelName(config.logLevel);
  c["sendInBackground"] = config.sendInBackground;
  c["launchDeferredDeeplink"] = config.launchDeferredDeeplink;
  c["secret"] = "***";
  c["fbAppId"] = config.fbAppId;
  c["attributionChanged"] = static_cast<bool>(config.attributionChanged);
  c["deferredDeeplink"] = static_cast<bool>(config.deferredDeeplink);
  args.push_back({{"type", "config"}, {"value", c}});
  // Journaled before the started check, so a repeated start shows up with its own arguments
  // although its configuration is discarded.
  Record("Start", args);
  State& s = S();
  if (s.started) {
    Log::Warning("Attribution: the SDK has started already");
    return;
  }
  // The flag and the configuration must be set before the fixture is read below, because
  // ChangeAttribution and DeliverDeferredDeeplink test both before they post anything.
  s.started = true;
  s.config = std::move(config);
  // Levels compare by their enum order: Verbose, Debug and Info (0 to 2) log the start, Warn (3)
  // and above don't.
  if (s.config.logLevel <= AttributionLogLevel::Info)
    Log::Info(
        fmt::format("Attribution: started in the {} environment", EnvironmentName(s.config.environment)));
  VerboseLine(fmt::format("configuration: log level {}, background sending {}, deferred deep links {}",
                          LevelName(s.config.logLevel), s.config.sendInBackground ? "on" : "off",
                          s.config.launchDeferredDeeplink ? "launched" : "held"));
  nlohmann::json section = java::Fixture::Global().Section("attribution");
  if (!section.is_object()) return;
  // The record is handled before the link, so a malformed record also skips the link. The error is
  // logged and the SDK stays started.
  try {
    if (auto it = section.find("attribution"); it != section.end() && it->is_object())
      ChangeAttribution(AttributionRecord::FromJson(*it));
    if (auto it = section.find("deferredDeepLink"); it != section.end() && it->is_string())
      DeliverDeferredDeeplink(it->get<std::string>());
  } catch (const std::exception& e) {
    Log::Error(std::string("Attribution: the fixture's attribution section: ") + e.what());
  }
}

bool Attribution::IsStarted() {
  return S().started;
}

void Attribution::TrackEvent(const AttributionEvent& event) {
  Json params = Json::array();
  for (const auto& [k, v] : event.callbackParameters) {
    // A secret key masks its value completely; other values go through Redact. The event kept in
    // S().tracked below has the original values.
    Json pair = Json::array({k, java::IsSecretKey(k) ? std::string("***") : java::Redact(v)});
    params.push_back(pair);
  }
  Json e;
  e["token"] = event.token;
  e["revenue"] = event.revenue ? Json(*event.revenue) : Json(nullptr);
  e["currency"] = event.currency;
  e["callbackParameters"] = params;
  Record("TrackEvent", Json::array({{{"type", "event"}, {"value", e}}}));
  // Checked after journaling, so a dropped event still appears in the journal but not in
  // TrackedEvents.
  if (!S().started) {
    Log::Warning("Attribution: an event tracked before the SDK started is dropped");
    return;
  }
  S().tracked.push_back(event);
  // An event "abc" with two parameters and a revenue of 4.99 USD reads "event abc tracked with 2
  // callback parameters, revenue 4.99 USD"; without revenue the text ends after "parameters".
  VerboseLine(fmt::format(
      "event {} tracked with {} callback parameters{}", event.token, event.callbackParameters.size(),
      event.revenue ? fmt::format(", revenue {} {}", *event.revenue, event.currency) : ""));
}

void Attribution::AppWillOpenUrl(const std::string& url) {
  Record("AppWillOpenUrl", Json::array({java::TypedText(url)}));
  VerboseLine("open URL reported");
}

std::optional<AttributionRecord> Attribution::GetAttribution() {
  return S().record;
}

void Attribution::ChangeAttribution(const AttributionRecord& record) {
  Record("AttributionChanged", Json::array({{{"type", "record"}, {"value", record.ToJson()}}}));
  // Stored even before Start, so GetAttribution can return it early. Start doesn't announce such a
  // record later.
  S().record = record;
  if (S().started && S().config.attributionChanged)
    Callback(AttributionComponent::kChangedMessage, record.ToJson().dump());
}

void Attribution::DeliverDeferredDeeplink(const std::string& url) {
  Record("DeferredDeeplink", Json::array({java::TypedText(url)}));
  // A link that fails one of these tests is not kept, so a later Start won't deliver it.
  if (S().started && S().config.launchDeferredDeeplink && S().config.deferredDeeplink)
    Callback(AttributionComponent::kDeferredMessage, url);
}

const std::vector<AttributionEvent>& Attribution::TrackedEvents() {
  return S().tracked;
}

const AttributionConfig* Attribution::config() {
  // Points into the static State: the address survives Reset, but the contents go back to
  // defaults.
  return S().started ? &S().config : nullptr;
}

void Attribution::Reset() {
  // Clears the started flag along with the rest, so Start works again and another component can
  // take the free place.
  S() = State();
}

}  // namespace engine::sdk
