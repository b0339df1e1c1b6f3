/*
 * Answers the SDK's calls from the fixture and passes incoming messages, tokens and links to
 * registered listeners. A request such as GetToken or Subscribe works out its outcome first,
 * journals the call, and then hands the outcome to Continue, so the continuation sees a value
 * fixed at call time. The Deliver methods take the other direction: they journal and invoke the
 * delegates in the same call, without waiting for a frame. The delegates and the generated token
 * live in one static State, which Reset replaces. The fixture is read again on each lookup, not
 * cached here.
 */
#include "engine/sdk/app_platform.h"

#include <fmt/format.h>

#include <random>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/java/fixture.h"
#include "engine/java/journal.h"
#include "engine/scene/world.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;

struct State {
  Delegate<void(const PushMessage&)> message_received;
  Delegate<void(const std::string&)> token_received;
  Delegate<void(const std::string&)> link_received;
  std::string generated_token;
};

State& S() {
  static State state;
  return state;
}

// The default result suits calls that answer nothing; GetToken, Subscribe and
// CheckAndFixDependencies pass their own so that the journal shows the outcome as well as the
// call.
void Record(const char* method, Json args, Json result = Json{{"type", "void"}}) {
  java::Journal::Global().Add({"sdk", "AppPlatform", method, std::move(args), std::move(result)});
}

Json Text(const std::string& s) {
  return java::TypedText(s);
}

// Takes no argument, so a caller can't pass the real token into the journal by mistake.
Json Secret() {
  return Json{{"type", "String"}, {"value", "***"}};
}

// A section that is missing or no object becomes an empty object, so callers can use find on it
// without checking the type first.
nlohmann::json Section() {
  nlohmann::json s = java::Fixture::Global().Section("appPlatform");
  return s.is_object() ? s : nlohmann::json::object();
}

// A member of another type counts as absent: with "shortLink": 5 the fallback is returned and
// nothing throws. A present empty text is returned as it is, not replaced by the fallback.
std::string SectionText(const char* key, const std::string& fallback) {
  nlohmann::json s = Section();
  auto it = s.find(key);
  return it != s.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Runs `task` on the main thread at the start of the next frame (now, without a world).
void Continue(std::function<void()> task) {
  if (World* world = World::Current()) {
    world->Post(std::move(task));
  } else {
    // Here the continuation runs before the requesting SDK method returns, so a caller must have
    // its own state ready before it makes the call.
    task();
  }
}

// Absent and null both give an empty text, so callers can't tell them apart. The result is a copy,
// which matters because an ordered_json argument is converted to a temporary that is gone after
// the call.
std::string OptionalText(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::invalid_argument(fmt::format("push member \"{}\" is not a text", key));
  return it->get<std::string>();
}

}  // namespace

// The array follows the order of the enum and is indexed without a range check, so a new status
// needs its name at the same position. CheckAndFixDependencies compares the fixture's text with
// these names, so they must match letter for letter.
const char* DependencyStatusName(DependencyStatus status) {
  static const char* names[] = {"Available",
                                "UnavailableDisabled",
                                "UnavailableInvalid",
                                "UnavilableMissing",
                                "UnavailablePermission",
                                "UnavailableUpdaterequired",
                                "UnavailableUpdating",
                                "UnavailableOther"};
  return names[static_cast<int>(status)];
}

PushMessage PushMessage::FromJson(const std::string& json) {
  // With exceptions turned off the parser returns a discarded value for malformed text, which lets
  // bad syntax and a non-object fail with the same std::invalid_argument. The ordered type keeps
  // the members of "data" in the order of the text.
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(json, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("a push message is a JSON object");
  PushMessage m;
  if (auto n = j.find("notification"); n != j.end() && !n->is_null()) {
    if (!n->is_object()) throw std::invalid_argument("push member \"notification\" is not an object");
    PushNotification note;
    note.title = OptionalText(*n, "title");
    note.body = OptionalText(*n, "body");
    if (auto a = n->find("android"); a != n->end() && !a->is_null()) {
      if (!a->is_object()) throw std::invalid_argument("push member \"android\" is not an object");
      // An android object without "channel_id" gives an engaged but empty id, while a missing or
      // null android part leaves the optional unset.
      note.android_channel_id = OptionalText(*a, "channel_id");
    }
    m.notification = note;
  }
  m.from = OptionalText(j, "from");
  m.link = OptionalText(j, "link");
  if (auto d = j.find("data"); d != j.end() && !d->is_null()) {
    if (!d->is_object()) throw std::invalid_argument("push member \"data\" is not an object");
    for (auto it = d->begin(); it != d->end(); ++it) {
      // Numbers and nested values are rejected, not converted: {"count": 3} throws, {"count": "3"}
      // is kept.
      if (!it->is_string()) throw std::invalid_argument("push data values are texts");
      m.data.emplace_back(it.key(), it->get<std::string>());
    }
  }
  return m;
}

void AppPlatform::CheckAndFixDependencies(std::function<void(DependencyStatus)> continuation) {
  const std::string name = SectionText("dependencyStatus", "Available");
  // Stays in force when no name matches, so an unknown text in the fixture reports
  // UnavailableOther. The loop includes that last value, hence the <= in its condition.
  DependencyStatus status = DependencyStatus::UnavailableOther;
  for (int i = 0; i <= static_cast<int>(DependencyStatus::UnavailableOther); ++i)
    if (name == DependencyStatusName(static_cast<DependencyStatus>(i))) status = static_cast<DependencyStatus>(i);
  Record("CheckAndFixDependencies", Json::array(), Json{{"type", "DependencyStatus"}, {"value", DependencyStatusName(status)}});
  Continue([continuation = std::move(continuation), status] { continuation(status); });
}

Delegate<void(const PushMessage&)>& AppPlatform::MessageReceived() {
  return S().message_received;
}

Delegate<void(const std::string&)>& AppPlatform::TokenReceived() {
  return S().token_received;
}

void AppPlatform::GetToken(std::function<void(std::optional<std::string>)> continuation) {
  std::optional<std::string> token;
  nlohmann::json s = Section();
  // Null must be tested before SectionText, which would treat it like a missing member and return
  // the generated token instead of a fault.
  if (auto it = s.find("token"); it != s.end() && it->is_null()) {
    token = std::nullopt;  // a null token: the task faults
  } else {
    // Generated once and kept, so repeated calls give the same token until Reset. Each of the two
    // random values fills eight hex digits, padded with zeros: 0x1f and 0xabc give
    // "fcm-0000001f00000abc".
    if (S().generated_token.empty()) {
      std::random_device rd;
      S().generated_token = fmt::format("fcm-{:08x}{:08x}", rd(), rd());
    }
    token = SectionText("token", S().generated_token);
  }
  Record("GetToken", Json::array(), token ? Secret() : Json{{"type", "fault"}});
  Continue([continuation = std::move(continuation), token] { continuation(token); });
}

void AppPlatform::Subscribe(const std::string& topic, std::function<void(std::optional<std::string>)> continuation) {
  std::optional<std::string> fault;
  // Without a "failTopic" the topic is compared with a single newline, so ordinary topic names
  // succeed.
  if (topic == SectionText("failTopic", "\n"))
    fault = fmt::format("Subscription to topic \"{}\" failed: the topic service is unavailable", topic);
  Record("Subscribe", Json::array({Text(topic)}), fault ? Json{{"type", "fault"}} : Json{{"type", "void"}});
  Continue([continuation = std::move(continuation), fault] { continuation(fault); });
}

Delegate<void(const std::string&)>& AppPlatform::DynamicLinkReceived() {
  return S().link_received;
}

void AppPlatform::GetShortLink(const nlohmann::ordered_json& components,
                               std::function<void(const ShortLinkResult&)> continuation) {
  Record("GetShortLink", Json::array({Json{{"type", "components"}, {"value", components}}}));
  ShortLinkResult result;
  const std::string answer = SectionText("shortLink", "");
  if (answer == "cancel") {
    result.cancelled = true;
  } else if (answer == "fault") {
    result.faulted = true;
  } else if (!answer.empty()) {
    result.url = answer;
  } else {
    // Reached when the fixture gives no text or an empty one. The prefix lookup throws if
    // components is not an object or its prefix is not a text.
    std::string prefix = components.value("domainUriPrefix", std::string("https://tabla.page.link"));
    std::size_t h = std::hash<std::string>{}(components.dump());
    // The mask keeps the low 24 bits, at most six hex digits without padding: a hash ending in
    // 0x00ab12 gives the path "ab12". The hash covers the dumped text, so the order of the members
    // affects the link, and its value depends on the standard library.
    result.url = fmt::format("{}/{:x}", prefix, h & 0xffffff);
    result.warnings.push_back("Debug links are not shortened for production traffic.");
  }
  Continue([continuation = std::move(continuation), result] { continuation(result); });
}

// Writes each parameter as a [key, typed value] pair in an array, which keeps the caller's order
// and repeated keys. Only the journal gets the event; nothing is stored in State.
void AppPlatform::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
  Json params = Json::array();
  for (const auto& [key, value] : parameters) {
    Json v;
    if (auto* s = std::get_if<std::string>(&value)) {
      // Masking depends on the key and applies to text values; the numeric branches write the
      // value unchanged.
      v = {{"type", "String"}, {"value", java::IsSecretKey(key) ? std::string("***") : *s}};
    } else if (auto* i = std::get_if<std::int64_t>(&value)) {
      v = {{"type", "long"}, {"value", *i}};
    } else {
      v = {{"type", "double"}, {"value", std::get<double>(value)}};
    }
    params.push_back(Json::array({key, v}));
  }
  Record("LogEvent", Json::array({Text(name), Json{{"type", "parameters"}, {"value", params}}}));
}

void AppPlatform::SetUserId(const std::string& user_id) {
  Record("SetUserId", Json::array({Text(user_id)}));
}

void AppPlatform::DeliverMessage(const PushMessage& message) {
  // The journal entry holds only the sender; the whole message goes to the listeners.
  Record("MessageReceived", Json::array({Text(message.from)}));
  S().message_received.InvokeLogged("in a push message listener", message);
}

void AppPlatform::DeliverToken(const std::string& token) {
  // The journal gets the mask while the listeners below get the real token. A delivered token
  // doesn't replace the one that GetToken returns.
  Record("TokenReceived", Json::array({Secret()}));
  S().token_received.InvokeLogged("in a messaging token listener", token);
}

void AppPlatform::DeliverDynamicLink(const std::string& url) {
  Record("DynamicLinkReceived", Json::array({Text(url)}));
  S().link_received.InvokeLogged("in a dynamic link listener", url);
}

void AppPlatform::Reset() {
  // Assigns into the same static object, so delegate references handed out earlier stay valid but
  // refer to emptied delegates. The generated token goes too, so the next GetToken that needs one
  // makes a new one.
  S() = State();
}

}  // namespace engine::sdk
