/*
 * Simulates a social SDK around one shared State that holds the session, the initialisation flags
 * and the queued dialog answers. Log-in, dialog and app-link calls work out their result at once,
 * then hand it to Answer, which delivers it a frame later through AfterFrames. API is the
 * exception: it sends a web request and reports from that request's completion. Fixture values are
 * read at each call, and no call here requires Init to have finished.
 */
#include "engine/sdk/social.h"

#include <fmt/format.h>

#include <deque>
#include <random>

#include "engine/base/log.h"
#include "engine/java/fixture.h"
#include "engine/java/journal.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"
#include "engine/web/web_request.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;
using Callback = Social::Callback;

struct State {
  bool init_started = false;
  bool initialized = false;
  std::function<void(bool)> on_hide;
  std::optional<SocialAccessToken> token;
  ShareDialogMode mode = ShareDialogMode::Automatic;
  std::deque<nlohmann::json> answers;
  // Last id given out, shared by log-ins, refreshes and dialogs.
  int callback_id = 0;
};

State& S() {
  static State state;
  return state;
}

void Record(const char* method, Json args) {
  java::Journal::Global().Add({"sdk", "Social", method, std::move(args), Json{{"type", "void"}}});
}

Json Text(const std::string& s) {
  return java::TypedText(s);
}

Json Value(const char* type, Json value) {
  return Json{{"type", type}, {"value", std::move(value)}};
}

// An absent text keeps its type with a null value, so the journal tells it apart from an empty
// one.
Json OptText(const std::optional<std::string>& s) {
  return s ? Text(*s) : Json{{"type", "String"}, {"value", nullptr}};
}

// An absent list is journaled as null, an empty one as an empty array.
Json TextList(const std::optional<std::vector<std::string>>& list) {
  if (!list) return Value("String[]", nullptr);
  return Value("String[]", Json(*list));
}

// Anything but an object becomes an empty object, because value() throws on other JSON types and
// the callers use it directly.
nlohmann::json Section() {
  nlohmann::json s = java::Fixture::Global().Section("social");
  return s.is_object() ? s : nlohmann::json::object();
}

// Runs `task` at the start of the frame `frames` frames on (the next one for 1 or less).
void AfterFrames(int frames, std::function<void()> task) {
  // With no world there is no frame to wait for, so the task runs before this call returns.
  World* world = World::Current();
  if (!world) {
    task();
    return;
  }
  if (frames <= 1) {
    world->Post(std::move(task));
    return;
  }
  // Each hop waits one frame and counts down: 3 posts a hop for 2, which posts a hop for 1, which
  // posts the task itself. The lambda is mutable so that the task can be moved on instead of
  // copied.
  world->Post([frames, task = std::move(task)]() mutable { AfterFrames(frames - 1, std::move(task)); });
}

// The text is captured by value because it must outlive the calling method. A null callback posts
// nothing.
void Answer(Callback callback, std::string raw) {
  if (!callback) return;
  AfterFrames(1, [callback = std::move(callback), raw = std::move(raw)] { callback(raw); });
}

// Two 64-bit numbers of 16 hex digits each follow the prefix, 36 characters in all. The generator
// is seeded once, on first use.
std::string NewToken() {
  static std::mt19937_64 random{std::random_device{}()};
  return fmt::format("EAAT{:016x}{:016x}", random(), random());
}

std::string ErrorJson(long code, const std::string& message) {
  return Json{{"error", {{"code", code}, {"message", message}}}}.dump();
}

// Picks the answer when the dialog is opened, not when it is delivered, so a queued answer must be
// there before the call. It is used up even if the dialog's callback is null.
std::string DialogAnswer(const char* dialog) {
  State& s = S();
  Json answer;
  if (!s.answers.empty()) {
    // Dumping and parsing again turns the plain JSON value into the ordered type used here.
    answer = Json::parse(s.answers.front().dump());
    s.answers.pop_front();
  } else {
    nlohmann::json dialogs = Section().value("dialogs", nlohmann::json::object());
    if (dialogs.is_object() && dialogs.contains(dialog)) {
      answer = Json::parse(dialogs[dialog].dump());
    } else {
      answer = Json{{"cancelled", true}};
    }
  }
  // An answer that brings its own id keeps it and leaves the counter alone. Otherwise, after id 4,
  // the answer gets "5", as text. Answers that are not objects pass unchanged.
  if (answer.is_object() && !answer.contains("callback_id")) answer["callback_id"] = std::to_string(++s.callback_id);
  return answer.dump();
}

const char* MethodName(GraphMethod method) {
  return method == GraphMethod::Get ? "GET" : method == GraphMethod::Post ? "POST" : "DELETE";
}

}  // namespace

void Social::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) {
  Record("Init", Json::array());
  State& s = S();
  // Replaced on every call, even when initialisation has already begun. The completion callback of
  // such a later call is dropped.
  s.on_hide = std::move(onHideApp);
  if (s.init_started) return;
  // Set before the failure check, so a failed initialisation is not tried again until Reset.
  s.init_started = true;
  nlohmann::json section = Section();
  if (section.value("initFails", false)) {
    Log::Warning("Social: the SDK failed to initialise");
    return;
  }
  int frames = section.value("initFrames", 1);
  AfterFrames(frames, [onInitComplete = std::move(onInitComplete)] {
    // Set before the callback, which can then rely on IsInitialized().
    S().initialized = true;
    Record("InitComplete", Json::array());
    if (onInitComplete) onInitComplete();
  });
}

bool Social::IsInitialized() {
  return S().initialized;
}

void Social::ActivateApp() {
  Record("ActivateApp", Json::array());
}

bool Social::IsLoggedIn() {
  return S().token.has_value();
}

std::optional<SocialAccessToken> Social::CurrentAccessToken() {
  return S().token;
}

// The session exists as soon as this returns, while the callback hears of it later. All requested
// permissions are granted, and an earlier session is replaced.
void Social::LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback callback) {
  Record("LogInWithReadPermissions", Json::array({TextList(permissions)}));
  State& s = S();
  std::string user = Section().value("userId", std::string("10000000001"));
  s.token = SocialAccessToken{user, NewToken()};
  Json raw{{"access_token", s.token->tokenString},
           {"user_id", user},
           {"granted_permissions", permissions},
           {"declined_permissions", Json::array()},
           {"callback_id", std::to_string(++s.callback_id)}};
  Answer(std::move(callback), raw.dump());
}

// Only the token text changes and the user stays the same. Without a session the answer is an
// error and none is created.
void Social::RefreshCurrentAccessToken(Callback callback) {
  Record("RefreshCurrentAccessToken", Json::array());
  State& s = S();
  std::string raw;
  if (!s.token) {
    raw = Json{{"error", "No current access token"}, {"callback_id", std::to_string(++s.callback_id)}}.dump();
  } else {
    s.token->tokenString = NewToken();
    raw = Json{{"access_token", s.token->tokenString},
               {"user_id", s.token->userId},
               {"callback_id", std::to_string(++s.callback_id)}}
              .dump();
  }
  Answer(std::move(callback), std::move(raw));
}

// An answer already posted by a log-in or refresh is still delivered.
void Social::LogOut() {
  Record("LogOut", Json::array());
  S().token.reset();
}

// Trailing slashes are dropped because API adds its own: "host/api//" becomes "host/api".
std::string Social::GraphUrl() {
  std::string url = Settings::Global().GetString("platform.social.graphUrl", "https://graph.social.example");
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

void Social::API(const std::string& path, GraphMethod method, Callback callback, GraphForm form) {
  Json fields = Json::array();
  // Masking affects the journal only; the request carries the real values. Binaries are journaled
  // by size and file name, which must happen before their bytes are moved into the request below.
  for (const auto& [k, v] : form.fields) fields.push_back(Json::array({k, java::IsSecretKey(k) ? "***" : v}));
  for (const auto& b : form.binaries)
    fields.push_back(Json::array({b.name, fmt::format("<{} bytes, {}>", b.bytes.size(), b.file_name)}));
  Record("API", Json::array({Text(path), Text(MethodName(method)), Value("form", fields)}));
  std::string relative = path;
  while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
  const std::string url = GraphUrl() + "/" + relative;
  std::shared_ptr<WebRequest> request;
  // A GET sends the URL alone, so its parameters belong in the query part of the path.
  if (method == GraphMethod::Get) {
    request = WebRequest::Get(url);
  } else {
    // Added after journaling, so the journal lists just the caller's own fields.
    if (method == GraphMethod::Delete) form.fields.emplace_back("method", "delete");
    if (form.binaries.empty()) {
      request = WebRequest::PostForm(url, form.fields);
    } else {
      // One binary is enough to make the whole form multipart, with plain fields as sections
      // without file name or content type.
      std::vector<MultipartSection> sections;
      for (auto& b : form.binaries)
        sections.push_back({b.name, std::move(b.bytes), b.file_name, b.content_type});
      for (auto& [k, v] : form.fields) sections.push_back({k, v, std::nullopt, std::nullopt});
      request = WebRequest::PostMultipart(url, std::move(sections));
    }
  }
  // The token is read now, so a later log-out does not change a request already made.
  if (S().token) request->SetRequestHeader("Authorization", "Bearer " + S().token->tokenString);
  request->set_timeout(30);
  // The query is cut off to keep its values out of the log: "me?fields=id" is shown as "GET /me".
  const std::string shown = fmt::format("{} /{}", MethodName(method), relative.substr(0, relative.find('?')));
  // Captures by value, since the locals are gone when the request completes. The outcome is logged
  // even without a callback.
  request->SetCompletionCallback([callback = std::move(callback), shown](WebRequest& r) {
    std::string raw;
    if (r.result() == WebResult::Success) {
      raw = r.bytes();
      Log::Info(fmt::format("Social graph {}: {}", shown, r.responseCode()));
    } else {
      raw = ErrorJson(r.responseCode(), r.error());
      Log::Warning(fmt::format("Social graph {}: {}", shown, r.error()));
    }
    if (callback) callback(raw);
  });
  request->Send();
}

void Social::FeedShare(const std::string& toId, const std::optional<std::string>& link, const std::string& linkName,
                       const std::string& linkCaption, const std::string& linkDescription,
                       const std::optional<std::string>& picture, const std::string& mediaSource,
                       Callback callback) {
  Record("FeedShare", Json::array({Text(toId), OptText(link), Text(linkName), Text(linkCaption),
                                   Text(linkDescription), OptText(picture), Text(mediaSource)}));
  Answer(std::move(callback), DialogAnswer("FeedShare"));
}

void Social::SetShareDialogMode(ShareDialogMode mode) {
  // Indexed by the enum's value, so both must keep the same order.
  static const char* names[] = {"AUTOMATIC", "NATIVE", "WEB", "FEED"};
  Record("SetShareDialogMode", Json::array({Value("ShareDialogMode", names[static_cast<int>(mode)])}));
  S().mode = mode;
}

void Social::ShareLink(const std::optional<std::string>& contentURL, const std::string& contentTitle,
                       const std::string& contentDescription, const std::optional<std::string>& photoURL,
                       Callback callback) {
  Record("ShareLink", Json::array({OptText(contentURL), Text(contentTitle), Text(contentDescription),
                                   OptText(photoURL)}));
  Answer(std::move(callback), DialogAnswer("ShareLink"));
}

void Social::AppRequest(const std::string& message, const std::optional<std::vector<std::string>>& to,
                        const std::optional<std::vector<std::string>>& filters,
                        const std::vector<std::string>& excludeIds, const std::optional<int>& maxRecipients,
                        const std::string& data, const std::string& title, Callback callback) {
  Record("AppRequest", Json::array({Text(message), TextList(to), TextList(filters), TextList(excludeIds),
                                    maxRecipients ? Value("int", *maxRecipients) : Value("int", nullptr),
                                    Text(data), Text(title)}));
  Answer(std::move(callback), DialogAnswer("AppRequest"));
}

// The parameters are journaled as one JSON text, not as nested values.
void Social::LogAppEvent(const std::string& name, std::optional<float> valueToSum, const nlohmann::ordered_json& parameters) {
  Record("LogAppEvent", Json::array({Text(name), valueToSum ? Value("float", *valueToSum) : Value("float", nullptr),
                                     Text(parameters.is_null() ? std::string("null") : parameters.dump())}));
}

void Social::LogPurchase(float amount, const std::string& currency, const nlohmann::ordered_json& parameters) {
  Record("LogPurchase", Json::array({Value("float", amount), Text(currency), Text(parameters.dump())}));
}

// Without a fixture entry the callback gets an empty object, "{}".
void Social::GetAppLink(Callback callback) {
  Record("GetAppLink", Json::array());
  nlohmann::json link = Section().value("appLink", nlohmann::json::object());
  Answer(std::move(callback), link.dump());
}

void Social::FetchDeferredAppLinkData(Callback callback) {
  Record("FetchDeferredAppLinkData", Json::array());
  nlohmann::json link = Section().value("deferredAppLink", nlohmann::json::object());
  Answer(std::move(callback), link.dump());
}

void Social::NoticeHide(bool hidden) {
  Record("HideApp", Json::array({Value("boolean", hidden)}));
  // The listener expects whether the app is shown, hence the negation: hiding passes false. It
  // runs inside this call, not a frame later.
  if (S().on_hide) S().on_hide(!hidden);
}

// Answers are used in the order queued, by whichever dialog opens next.
void Social::QueueDialogAnswer(nlohmann::json answer) {
  S().answers.push_back(std::move(answer));
}

void Social::Reset() {
  // This also clears init_started, so Init can run again.
  S() = State();
}

}  // namespace engine::sdk
