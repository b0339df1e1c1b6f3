// The social-network SDK's stand-in: initialisation, the hide-app notice, the session (log-in with
// read permissions, token refresh, log-out), graph requests, the feed, link-share and app-request
// dialogs, app events, purchases and app links. Every call is journaled with the kind "sdk" (class
// "Social"; access tokens as "***"). Results are raw JSON texts, as the SDK's own are.
//
// Graph requests are real HTTP requests to the setting "platform.social.graphUrl" (default
// "https://graph.social.example") + "/" + the path, with the token in the header
// "Authorization: Bearer ..." (and nowhere else); the raw result is the response body, and an HTTP or
// connection error gives {"error":{"code":STATUS,"message":TEXT}} (code 0 without a response). A
// DELETE goes as a POST with the form field method=delete, which the graph accepts. Log lines of
// graph requests show the method, the path and the status, never the token or a body.
//
// The fixture's "social" section: {"initFrames": 1, "initFails": false, "userId": "10000000001",
// "appLink": {...}, "deferredAppLink": {...}, "dialogs": {"FeedShare": {...}, "ShareLink": {...},
// "AppRequest": {...}}}. Init completes after initFrames frames, or never when initFails. A dialog
// answers with the next answer queued by the player's "sdk social answer JSON", else its fixture
// answer, else {"cancelled":true}. "sdk social hide BOOL" is the SDK hiding (true) or showing (false)
// the app around one of its screens. Callbacks run on the main thread, at the start of a frame.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sdk {

struct SocialAccessToken {
  std::string userId;
  std::string tokenString;
};

struct GraphBinary {
  std::string name, file_name, content_type, bytes;
};

struct GraphForm {
  std::vector<std::pair<std::string, std::string>> fields;
  std::vector<GraphBinary> binaries;
};

enum class GraphMethod { Get, Post, Delete };
enum class ShareDialogMode { Automatic, Native, Web, FeedBrowser };

class Social {
 public:
  using Callback = std::function<void(const std::string& raw)>;

  static void Init(std::function<void()> onInitComplete, std::function<void(bool isShown)> onHideApp);
  static bool IsInitialized();
  static void ActivateApp();

  static bool IsLoggedIn();
  static std::optional<SocialAccessToken> CurrentAccessToken();
  static void LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback callback);
  // A null callback: the result goes nowhere.
  static void RefreshCurrentAccessToken(Callback callback);
  static void LogOut();

  static void API(const std::string& path, GraphMethod method, Callback callback, GraphForm form = {});
  static std::string GraphUrl();

  static void FeedShare(const std::string& toId, const std::optional<std::string>& link,
                        const std::string& linkName, const std::string& linkCaption,
                        const std::string& linkDescription, const std::optional<std::string>& picture,
                        const std::string& mediaSource, Callback callback);
  static void SetShareDialogMode(ShareDialogMode mode);
  static void ShareLink(const std::optional<std::string>& contentURL, const std::string& contentTitle,
                        const std::string& contentDescription, const std::optional<std::string>& photoURL,
                        Callback callback);
  static void AppRequest(const std::string& message, const std::optional<std::vector<std::string>>& to,
                         const std::optional<std::vector<std::string>>& filters,
                         const std::vector<std::string>& excludeIds, const std::optional<int>& maxRecipients,
                         const std::string& data, const std::string& title, Callback callback);

  static void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                          const nlohmann::ordered_json& parameters);
  static void LogPurchase(float amount, const std::string& currency, const nlohmann::ordered_json& parameters);
  static void GetAppLink(Callback callback);
  static void FetchDeferredAppLinkData(Callback callback);

  // The player's commands.
  static void NoticeHide(bool hidden);
  static void QueueDialogAnswer(nlohmann::json answer);

  // Tests: not initialised, logged out, nothing queued.
  static void Reset();
};

}  // namespace engine::sdk
