// CorvanaHttpClient: the HTTP requests of the scripts and of host parts, with every result handed
// to the handlers on the main thread, once per frame, under the request id the caller chose.
//
// get/post/getRedirectURL start routines on CoroutineManager over the engine's web requests (30 s
// time-out); postChinese runs a blocking form POST (20 s) that holds the main thread. Results:
//   id            success: text, or bytes for raw POSTs and responses with a Content-Disposition
//   "error:" + id "HttpClient error : " + the web request's error text (network or HTTP error)
//   "redirect:"+id the Location of a HEAD answer, else the URL as given (also on failure)
// Results collect in two lists that take turns: releaseMessage() delivers the list filled since
// its previous call, so results queued while it delivers wait for the next call. Nothing is
// delivered without ReceiveHttpHandler; bytes results without ReceiveHttpBytesHandler are dropped.
// Each result leaves its list just before its handlers run; one whose handler throws is logged and
// the others are delivered in the same call.
// Only http and https URLs are fetched: another scheme gives the "error:" result
// "HttpClient error : Only http and https URLs are allowed" (a redirect lookup gives the URL as given,
// a request with callbacks its failure callback on an aborted request, the blocking POST its logged
// failure). Routines still in flight when the client is destroyed end without touching it.
// Main thread only.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/singleton.h"
#include "engine/base/delegate.h"
#include "engine/scene/routine.h"
#include "engine/web/web_request.h"
#include "net/http/corvana_http_argument.h"

namespace tabla::net {

// (request id, text or bytes)
using HttpEventHandler = engine::Delegate<void(const std::string&, const std::string&)>;
// (url, error text)
using HttpErrorDelegate = engine::Delegate<void(const std::string&, const std::string&)>;
using NetDetectionHandler = engine::Delegate<void(const std::string&)>;

struct HttpResponseOwner {
  std::string CmdId;
  std::optional<std::string> Result;  // a text result
  std::optional<std::string> Data;    // a bytes result
};

class CorvanaHttpClient : public Singleton<CorvanaHttpClient> {
 public:
  using WebRequestPtr = std::shared_ptr<engine::WebRequest>;
  using RequestCallback = std::function<void(engine::WebRequest&)>;

  static CorvanaHttpClient* getInstance() { return Instance(); }

  // GET of URL + "?" + argument text (the "?" also without arguments).
  void get(const CorvanaHttpArgument& argument);
  void get(const std::string& cmd, const std::string& url);
  // POST of the argument text as the one unnamed section of a multipart form.
  void post(const CorvanaHttpArgument& argument);
  // POST of raw bytes; the result is bytes.
  void post(const std::string& id, const std::string& url, std::string data);
  // Starts HttpPostRequest(argument) on CoroutineManager: it blocks until the answer is read.
  void postChinese(const CorvanaHttpArgument& argument);
  // The blocking form POST, not started.
  engine::Routine HttpPostRequest(CorvanaHttpArgument argument);
  // HEAD without following redirects; the result "redirect:" + cmd is the Location or `url`.
  void getRedirectURL(const std::string& cmd, const std::string& url);
  // Not started: sends `www` and queues its result under `id` (as bytes when isByte).
  engine::Routine request(std::string id, WebRequestPtr www, bool isByte);
  // Not started: sends `www`, then calls onFailure on a network or HTTP error, else onSuccess.
  engine::Routine request(WebRequestPtr www, RequestCallback onSuccess, RequestCallback onFailure);

  void releaseMessage();
  void TestLuaToCs(const std::string&, const std::string&) {}

  HttpEventHandler ReceiveHttpHandler;
  HttpEventHandler ReceiveHttpBytesHandler;
  HttpErrorDelegate HttpErrorHandler;
  NetDetectionHandler ReceiveNetDetectionHandler;
  // The scripts' own fields `__id` and `__name`; the host never reads them.
  std::string script_id;
  std::string script_name;

  // Time-outs of the routines (30 s) and of the blocking POST (20 s); tests shorten them.
  void SetTimeouts(std::chrono::milliseconds routine, std::chrono::milliseconds blocking);
  size_t QueuedResults() const { return m_pMessageList1.size() + m_pMessageList2.size(); }
  // The URL starts with http:// or https:// (any case).
  static bool IsWebUrl(std::string_view url);

 private:
  using Alive = std::weak_ptr<const int>;
  static engine::Routine QueuedRequest(Alive alive, CorvanaHttpClient* self, std::string id,
                                       WebRequestPtr www, bool isByte);
  static engine::Routine CallbackRequest(Alive alive, CorvanaHttpClient* self, WebRequestPtr www,
                                         RequestCallback onSuccess, RequestCallback onFailure);
  static engine::Routine Redirect(Alive alive, CorvanaHttpClient* self, std::string cmd, std::string url);
  static engine::Routine BlockingPost(Alive alive, CorvanaHttpClient* self, CorvanaHttpArgument argument);

  void Start(engine::Routine routine, const char* label);
  void QueueText(std::string id, std::string text);
  void QueueBytes(std::string id, std::string bytes);
  void QueueResult(HttpResponseOwner result);
  void FinishBlockingPost(const CorvanaHttpArgument& argument, engine::WebRequest& www);

  std::deque<HttpResponseOwner> m_pMessageList1;
  std::deque<HttpResponseOwner> m_pMessageList2;
  int m_iCurrentMessageList = 1;
  std::chrono::milliseconds routine_timeout_{30000};
  std::chrono::milliseconds blocking_timeout_{20000};
  // Expires with the client; its routines hold it weakly.
  std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace tabla::net
