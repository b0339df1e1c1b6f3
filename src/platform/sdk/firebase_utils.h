// FirebaseUtils: the app-platform SDK wrapper. OnInit checks the SDK's dependencies; when they are
// available it listens for received dynamic links, starts the messaging side (FirebaseMessageUtil)
// and sets isSuccess, which every analytics, subscription and short-link member needs (without it
// they do nothing; a short link answers "OnCreateDeepLink" with "error" 3).
//
// A received dynamic link that passes the deep-link check is stored under the preference
// "ReceivedLink" and sent as "OnReceivedDeepLink" with "url"; one that fails is dropped with a
// warning. A short-link request ends as "OnCreateDeepLink" with "error" 1 (cancelled), 2 (failed),
// or 0 and "url". CreateDynamicLinkComponents throws std::invalid_argument for a text that is not a
// JSON object of texts, a missing required key or a URI that does not read.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/base/delegate.h"
#include "platform/sdk/sdk_behaviour.h"

namespace tabla {

// The description of a dynamic link, as the SDK takes it.
struct DynamicLinkComponents {
  nlohmann::ordered_json json;
  std::string ToJson() const { return json.dump(); }
};

class FirebaseUtils final : public SDKBehaviour<FirebaseUtils> {
 public:
  static inline bool isSuccess = false;

  void OnInit() override;
  void OnDestroy() override;

  std::shared_ptr<DynamicLinkComponents> CreateDynamicLinkComponents(const std::string& jsonData);
  void CreateAndDisplayShortLinkAsync(const std::string& jsonData);
  void CreateAndDisplayShortLinkAsync(const DynamicLinkComponents& components, const std::string& pathLength);

  static void FirebaseLoginEvent(const std::string& eventGroup, const std::string& eventValue);
  static void FirebaseSignUpEvent(const std::string& eventGroup, const std::string& eventValue);
  static void FirebaseLogEvent(const std::string& eventName, const std::string& eventGroup, const std::string& eventValue);
  static void FirebaseLogEvent(const std::string& eventName, const std::string& eventGroup, int eventValue);
  static void FirebaseLogEvent(const std::string& eventName, const std::string& eventGroup, float eventValue);
  static void LogEvent(const std::string& eventName, const std::string& jsonStr);
  static void FirebaseCharge(float price, const std::string& currency);
  static void SetUserId(const std::string& userId);
  static void FirebaseSubrise(const std::string& account);

  // Tests: off, no handler.
  static void Reset();

 private:
  static void OnDynamicLink(const std::string& url);
  static void ShortLinkAnswer(int error, const std::string& url = "");
};

}  // namespace tabla
