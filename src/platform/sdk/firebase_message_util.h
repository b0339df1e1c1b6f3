// FirebaseMessageUtil: the messaging side of the app platform: push messages to the scripts
// ("FirebaseMessageReceive"), the device's messaging token (fcmToken), topic subscriptions, the
// device report upload and the installed culture.
//
// A push message becomes "Method" = "FirebaseMessageReceive", then "title", "body",
// "android channel_id", "from" and "link" where not empty, then the data pairs in order (a data key
// equal to an earlier key replaces its value, but a data key "Method" is skipped with a warning:
// outside data never renames the event). A link that fails the deep-link check is dropped with a
// warning; an accepted one is also stored under the preference "FirebasePushLink". A failure is
// logged as "[Firebase] 崩溃保护: ..." and sends nothing.
//
// The culture is the device fact "culture" ("fil-PH"), else the first of LC_ALL, LC_MESSAGES and
// LANG that is set ("fil_PH.UTF-8" reads "fil-PH"; "C" and "POSIX" read as the language "en" with
// no country).
#pragma once

#include <string>

#include "engine/base/delegate.h"
#include "engine/sdk/app_platform.h"

namespace tabla {

// (valid, message) of the validity check of a JSON map for the device report and the topics.
struct MapValidity {
  bool valid = false;
  std::string message;
};

class FirebaseMessageUtil {
 public:
  static FirebaseMessageUtil* Instance();

  bool isSuccess = false;
  std::string fcmAppid;
  std::string fcmToken;

  void InitializeFirebase();
  void RemoveFirebase();
  // Throws TextObjectError for a text that is not a JSON object of texts (or null).
  void EquipmentPost(const std::string& url, const std::string& jsonData);
  void SubscribeTopic(const std::string& topicJsonStr);
  std::string GetToLowerLanguage() const;
  std::string GetToUpperCountry() const;

  // The culture's name: "fil-PH", "en", or "" for none.
  static std::string CultureName();
  static MapValidity CheckValidity(const std::string& jsonData);

  // Tests: a fresh instance.
  static void Reset();

 private:
  FirebaseMessageUtil() = default;
  void OnMessageReceived(const engine::sdk::PushMessage& message);
  void OnTokenReceived(const std::string& token);

  engine::Delegate<void(const engine::sdk::PushMessage&)>::ListenerPtr message_listener_;
  engine::Delegate<void(const std::string&)>::ListenerPtr token_listener_;
};

}  // namespace tabla
