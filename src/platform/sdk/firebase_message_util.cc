/*
 * Turns push events from the app platform into script events and keeps the messaging state: token,
 * application ID and the two listeners. The one instance lives in Holder; InitializeFirebase hooks
 * its listeners up and RemoveFirebase takes them off. EquipmentPost and SubscribeTopic work only
 * once isSuccess is set, which FirebaseUtils::OnInit does after InitializeFirebase, and both pass
 * their JSON through CheckValidity first. The culture functions use no instance state.
 */
#include "platform/sdk/firebase_message_util.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "core/base/coroutine_manager.h"
#include "core/base/logger.h"
#include "core/config/third_party_const.h"
#include "engine/base/log.h"
#include "engine/device/link_text.h"
#include "engine/java/fixture.h"
#include "engine/scene/web_await.h"
#include "engine/storage/preferences.h"
#include "platform/native/native_utils.h"
#include "platform/native/text_object.h"

namespace tabla {
namespace {

using engine::sdk::AppPlatform;

std::unique_ptr<FirebaseMessageUtil>& Holder() {
  static std::unique_ptr<FirebaseMessageUtil> instance;
  return instance;
}

// The request is taken by value so that the coroutine frame owns a share of it: EquipmentPost
// gives up its own pointer and returns without waiting for the upload.
engine::Routine Upload(std::shared_ptr<engine::WebRequest> request) {
  request->Send();
  co_await engine::WaitForRequest(request);
}

// Replaces in place, so a key keeps its first position and stays unique: with title=A in the map,
// a Put of title=B leaves one title pair, now B.
void Put(NativeEventArgs& map, const std::string& key, std::string value) {
  for (auto& [k, v] : map)
    if (k == key) {
      v = std::move(value);
      return;
    }
  map.emplace_back(key, std::move(value));
}

}  // namespace

FirebaseMessageUtil* FirebaseMessageUtil::Instance() {
  if (!Holder()) Holder().reset(new FirebaseMessageUtil());
  return Holder().get();
}

void FirebaseMessageUtil::Reset() {
  // Both listeners capture the raw instance pointer, so they must be off the SDK's events before
  // the instance is destroyed.
  if (Holder()) Holder()->RemoveFirebase();
  Holder().reset();
}

void FirebaseMessageUtil::InitializeFirebase() {
  // Without this a second call would overwrite the stored listeners, leaving the old ones
  // registered with nothing to remove them by, and a message would reach the scripts twice.
  RemoveFirebase();
  message_listener_ = engine::Delegate<void(const engine::sdk::PushMessage&)>::BindCallable(
      [this](const engine::sdk::PushMessage& m) { OnMessageReceived(m); });
  token_listener_ =
      engine::Delegate<void(const std::string&)>::BindCallable([this](const std::string& t) { OnTokenReceived(t); });
  AppPlatform::MessageReceived().Add(message_listener_);
  AppPlatform::TokenReceived().Add(token_listener_);
  bool found = false;
  try {
    found = ThirdPartyConst::TryGetValue("fcmAppid", &fcmAppid);
  } catch (const std::exception&) {
    found = false;  // no settings asset at all: as for a missing key
  }
  if (!found) Logger::Warning("Failed to obtain the FCM application ID");
  // The answer can come after Reset, so the lambda captures no instance and looks in Holder when
  // it runs. OnTokenReceived writes the same field; whichever arrives last wins.
  AppPlatform::GetToken([](std::optional<std::string> token) {
    if (!token) {
      engine::Log::Error("[Firebase] Failed to get FCM token.");
      return;
    }
    if (Holder()) Holder()->fcmToken = *token;
  });
}

void FirebaseMessageUtil::RemoveFirebase() {
  if (message_listener_) AppPlatform::MessageReceived().Remove(message_listener_);
  if (token_listener_) AppPlatform::TokenReceived().Remove(token_listener_);
  message_listener_ = nullptr;
  token_listener_ = nullptr;
}

void FirebaseMessageUtil::OnMessageReceived(const engine::sdk::PushMessage& message) {
  try {
    NativeEventArgs map;
    map.emplace_back("Method", std::string("FirebaseMessageReceive"));
    auto add = [&map](const char* key, const std::string& value) {
      if (!value.empty()) map.emplace_back(key, value);
    };
    if (message.notification) {
      add("title", message.notification->title);
      add("body", message.notification->body);
      if (message.notification->android_channel_id) add("android channel_id", *message.notification->android_channel_id);
    }
    add("from", message.from);
    if (!message.link.empty()) {
      std::string reason;
      if (engine::IsAcceptableDeepLink(message.link, &reason)) {
        add("link", message.link);
        engine::PlayerPrefs::SetString("FirebasePushLink", message.link);
      } else {
        Logger::Warning("[Firebase] the push message's link is dropped: " + reason);
      }
    }
    for (const auto& [key, value] : message.data) {
      if (key == "Method") {
        Logger::Warning("[Firebase] the push data key \"Method\" is skipped: it would rename the event");
        continue;
      }
      Put(map, key, value);
    }
    NativeUtils::CallBackToLua(std::optional(map));
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[Firebase] 崩溃保护: ") + e.what());
  }
}

void FirebaseMessageUtil::OnTokenReceived(const std::string& token) {
  fcmToken = token;
}

// Only empty values are collected, so an object without pairs is valid: {} gives true, while
// {"a":"","b":"x"} gives false with a message that names a.
MapValidity FirebaseMessageUtil::CheckValidity(const std::string& jsonData) {
  TextObject object = ParseTextObject(jsonData);
  if (object.is_null) return {false, "The dictionary object is null"};
  std::vector<std::string> empty;
  for (const auto& [k, v] : object.pairs)
    if (v.empty()) empty.push_back(k);
  if (empty.empty()) return {true, ""};
  return {false, fmt::format("The following key values are empty: {}", fmt::join(empty, ", "))};
}

void FirebaseMessageUtil::EquipmentPost(const std::string& url, const std::string& jsonData) {
  if (!isSuccess) {
    Logger::Warning("The device failed to report and the SDK was not successfully initialized");
    return;
  }
  MapValidity validity = CheckValidity(jsonData);
  if (!validity.valid) {
    Logger::Warning("Equipment reporting failed: " + validity.message);
    return;
  }
  auto request = engine::WebRequest::Post(url, jsonData, "application/json");
  CoroutineManager::AddCoroutine(Upload(std::move(request)), "FirebaseMessageUtil.EquipmentPost");
}

void FirebaseMessageUtil::SubscribeTopic(const std::string& topicJsonStr) {
  if (!isSuccess) {
    Logger::Warning("Subscription to the topic failed! The SDK was not initialized successfully");
    return;
  }
  MapValidity validity = CheckValidity(topicJsonStr);
  if (!validity.valid) {
    Logger::Warning("Failed to subscribe to the topic: " + validity.message);
    return;
  }
  // Only the values are topic names; the keys serve the validity message. Each topic is subscribed
  // on its own, so one reported fault does not hold back the rest.
  for (const auto& [key, topic] : ParseTextObject(topicJsonStr).pairs)
    AppPlatform::Subscribe(topic, [](std::optional<std::string> fault) {
      if (fault) Logger::Warning(fmt::format("Failed to subscribe to the topic: {}", *fault));
    });
}

std::string FirebaseMessageUtil::CultureName() {
  // The line feed stands for "no such fact", which keeps an absent fact apart from one that is
  // present but empty: the latter is returned as "" without a look at the environment.
  std::string name = engine::java::Fixture::Global().FactString("culture", "\n");
  if (name == "\n") {
    name.clear();
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(variable);
      if (v && *v) {
        name = v;
        break;
      }
    }
    // Encoding and modifier are cut before the comparison, so "C.UTF-8" becomes "C" and reads as
    // "en", and "de_DE@euro" ends as "de-DE". With neither mark present find_first_of gives npos
    // and the name stays whole.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return "en";
    std::replace(name.begin(), name.end(), '_', '-');
  }
  return name;
}

std::string FirebaseMessageUtil::GetToLowerLanguage() const {
  std::string language = CultureName();
  language = language.substr(0, language.find('-'));
  // std::tolower is undefined for negative values other than EOF, which a plain char may hold,
  // hence the unsigned char parameter.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return language;
}

// Takes the text between the first dash and the next one, or the end: "pt-br" gives "BR", and "en"
// gives "".
std::string FirebaseMessageUtil::GetToUpperCountry() const {
  std::string name = CultureName();
  std::size_t dash = name.find('-');
  if (dash == std::string::npos) return "";
  std::string country = name.substr(dash + 1);
  country = country.substr(0, country.find('-'));
  std::transform(country.begin(), country.end(), country.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return country;
}

}  // namespace tabla
