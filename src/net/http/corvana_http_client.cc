/*
 * Sends HTTP requests as coroutines and collects the results in two lists, which releaseMessage
 * empties into the receive handlers. get, post, postChinese and getRedirectURL hand a routine to
 * CoroutineManager; the routine sends, then queues its result under the plain id, or under the id
 * prefixed with "error:" or "redirect:". Nothing is delivered at the moment of queueing, so
 * releaseMessage has to be called repeatedly. CallbackRequest differs: it calls its callbacks
 * directly and queues nothing.
 */
#include "net/http/corvana_http_client.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "core/base/coroutine_manager.h"
#include "core/base/delivery_guard.h"
#include "core/base/logger.h"
#include "engine/base/log.h"
#include "engine/scene/web_await.h"
#include "engine/web/http_status.h"
#include "net/http/multipart_body.h"

namespace tabla::net {
namespace {

constexpr std::string_view kErrorPrefix = "HttpClient error : ";
// The scripts' client reaches web servers only (no file://, ftp:// and the like).
constexpr std::string_view kRefusedScheme = "Only http and https URLs are allowed";

std::string Upper(std::string_view s) {
  std::string out(s);
  // The parameter is unsigned char because std::toupper is undefined for the negative values a
  // plain char may hold.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

bool AnyHeaderNameContainsContentDisposition(const engine::HttpHeaders& headers) {
  // The name only has to contain the text, in either case of letters, so a longer header name
  // counts too.
  return std::any_of(headers.begin(), headers.end(), [](const auto& h) {
    return Upper(h.first).find("CONTENT-DISPOSITION") != std::string::npos;
  });
}

std::string FormText(const CorvanaHttpArgument::Arguments& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    // The pairs (a, 1) and (b, 2) give "a=1&b=2". Names and values are format arguments, not part
    // of the format, so braces in them come through as they are. Nothing is escaped.
    out += fmt::format(fmt::runtime(i == 0 ? "{0}={1}" : "&{0}={1}"), args[i].first, args[i].second);
  }
  return out;
}

}  // namespace

// The routines read these values just before sending, so a change leaves requests that are already
// under way as they were.
void CorvanaHttpClient::SetTimeouts(std::chrono::milliseconds routine, std::chrono::milliseconds blocking) {
  routine_timeout_ = routine;
  blocking_timeout_ = blocking;
}

void CorvanaHttpClient::get(const CorvanaHttpArgument& argument) {
  get(argument.CommandID(), argument.URL() + "?" + argument.ArgumentText());
}

void CorvanaHttpClient::get(const std::string& cmd, const std::string& url) {
  Start(request(cmd, engine::WebRequest::Get(url), false), "HttpClient.get");
}

void CorvanaHttpClient::post(const CorvanaHttpArgument& argument) {
  // The argument text becomes one form section here, whereas postChinese sends the pairs as a
  // URL-encoded form. The body and its content_type are made together and must be passed on
  // together.
  MultipartBody form = MakeUnnamedSection(argument.ArgumentText());
  auto www = engine::WebRequest::Post(argument.URL(), std::move(form.body), form.content_type);
  Start(request(argument.CommandID(), std::move(www), false), "HttpClient.post");
}

void CorvanaHttpClient::post(const std::string& id, const std::string& url, std::string data) {
  // The true makes a successful answer arrive as bytes whatever its headers say.
  Start(request(id, engine::WebRequest::Post(url, std::move(data), "application/octet-stream"), true),
        "HttpClient.post");
}

void CorvanaHttpClient::postChinese(const CorvanaHttpArgument& argument) {
  // This path goes through SendBlocking, so the thread running the routine stands still until the
  // answer or blocking_timeout_.
  Start(HttpPostRequest(argument), "HttpClient.postChinese");
}

void CorvanaHttpClient::getRedirectURL(const std::string& cmd, const std::string& url) {
  Start(Redirect(alive_, this, cmd, url), "HttpClient.getRedirectURL");
}

void CorvanaHttpClient::Start(engine::Routine routine, const char* label) {
  CoroutineManager::AddCoroutine(std::move(routine), label);
}

bool CorvanaHttpClient::IsWebUrl(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Upper(url.substr(0, colon));
  return scheme == "HTTP" || scheme == "HTTPS";
}

// The raw this travels together with alive_. A routine may use self only after finding alive
// unexpired, and has to ask again after a co_await, since the client can be destroyed during the
// wait.
engine::Routine CorvanaHttpClient::request(std::string id, WebRequestPtr www, bool isByte) {
  return QueuedRequest(alive_, this, std::move(id), std::move(www), isByte);
}

engine::Routine CorvanaHttpClient::request(WebRequestPtr www, RequestCallback onSuccess,
                                           RequestCallback onFailure) {
  return CallbackRequest(alive_, this, std::move(www), std::move(onSuccess), std::move(onFailure));
}

engine::Routine CorvanaHttpClient::HttpPostRequest(CorvanaHttpArgument argument) {
  return BlockingPost(alive_, this, std::move(argument));
}

// The routines below hold the client weakly: one still in flight when the client is destroyed ends
// at its next step instead of touching it.

engine::Routine CorvanaHttpClient::QueuedRequest(Alive alive, CorvanaHttpClient* self, std::string id,
                                                 WebRequestPtr www, bool isByte) {
  if (alive.expired()) co_return;
  if (!IsWebUrl(www->requestedUrl())) {
    // A refused URL is answered like a failed request, so whoever waits for this id still hears of
    // it.
    self->QueueText("error:" + id, std::string(kErrorPrefix) + std::string(kRefusedScheme));
    Logger::Warning("HttpClient request error : " + std::string(kRefusedScheme) + ": " + www->requestedUrl());
    co_return;
  }
  www->set_timeout(self->routine_timeout_);
  www->Send();
  co_await engine::WaitForRequest(www);
  if (alive.expired()) co_return;
  if (www->isNetworkError() || www->isHttpError()) {
    self->QueueText("error:" + id, std::string(kErrorPrefix) + www->error());
    Logger::Warning("HttpClient request error : " + www->error());
    co_return;
  }
  // A Content-Disposition header marks the body as a file, so it goes out as bytes even when the
  // request came from get.
  const bool as_bytes = isByte || www->GetResponseHeader("CONTENT-DISPOSITION").has_value();
  // An error text without a network or HTTP failure is only logged; no result is queued for the
  // id.
  if (!www->error().empty()) {
    Logger::Error("requestHandler " + www->error());
    co_return;
  }
  if (as_bytes) {
    self->QueueBytes(std::move(id), www->bytes());
  } else {
    self->QueueText(std::move(id), std::string(www->text()));
  }
}

engine::Routine CorvanaHttpClient::CallbackRequest(Alive alive, CorvanaHttpClient* self, WebRequestPtr www,
                                                   RequestCallback onSuccess, RequestCallback onFailure) {
  if (alive.expired()) co_return;
  if (!IsWebUrl(www->requestedUrl())) {
    Logger::Warning("HttpClient request error : " + std::string(kRefusedScheme) + ": " + www->requestedUrl());
    // onFailure receives a request that was never sent, aborted before it is handed over.
    www->Abort();
    if (onFailure) onFailure(*www);
    co_return;
  }
  www->set_timeout(self->routine_timeout_);
  www->Send();
  co_await engine::WaitForRequest(www);
  // self is not touched after the wait, so the callback runs even if the client has gone
  // meanwhile. Whatever the callback captures has to stay valid on its own.
  const bool failed = www->isNetworkError() || www->isHttpError();
  const RequestCallback& callback = failed ? onFailure : onSuccess;
  if (callback) callback(*www);
}

engine::Routine CorvanaHttpClient::Redirect(Alive alive, CorvanaHttpClient* self, std::string cmd,
                                            std::string url) {
  if (alive.expired()) co_return;
  if (!IsWebUrl(url)) {
    Logger::Warning("HttpClient request error : " + std::string(kRefusedScheme) + ": " + url);
    // A refused URL is answered with itself, the same answer as for one that does not redirect.
    // The log line comes first because url is moved away here.
    self->QueueText("redirect:" + cmd, std::move(url));
    co_return;
  }
  auto www = engine::WebRequest::Head(url);
  // With a limit of 0 the redirect is not followed, which leaves its Location header to be read
  // below.
  www->set_redirect_limit(0);
  // Without a time-out an unresponsive host would keep the lookup, and the scripts, waiting for ever.
  www->set_timeout(self->routine_timeout_);
  www->Send();
  co_await engine::WaitForRequest(www);
  if (alive.expired()) co_return;
  // Without a Location header, as after a time-out, the answer is the URL that was asked for; a
  // failure has no form of its own here.
  std::string location = www->GetResponseHeader("Location").value_or(url);
  self->QueueText("redirect:" + cmd, std::move(location));
}

engine::Routine CorvanaHttpClient::BlockingPost(Alive alive, CorvanaHttpClient* self,
                                                CorvanaHttpArgument argument) {
  if (alive.expired()) co_return;
  if (!IsWebUrl(argument.URL())) {
    // Unlike QueuedRequest, this ends with an exception and queues no "error:" result.
    throw std::runtime_error("HttpPostRequest " + argument.URL() + ": " + std::string(kRefusedScheme));
  }
  auto www = engine::WebRequest::Post(argument.URL(), FormText(argument.Args()),
                                      "application/x-www-form-urlencoded;charset=utf8");
  www->set_timeout(self->blocking_timeout_);
  // There is no suspension between the alive test above and FinishBlockingPost, so self needs no
  // second test.
  www->SendBlocking();
  if (www->responseCode() == 0) {
    // No response at all: the routine ends with the failure, which the engine logs.
    throw std::runtime_error("HttpPostRequest " + argument.URL() + ": " + www->error());
  }
  self->FinishBlockingPost(argument, *www);
  co_await engine::WaitForEndOfFrame();
}

void CorvanaHttpClient::FinishBlockingPost(const CorvanaHttpArgument& argument, engine::WebRequest& www) {
  const int code = static_cast<int>(www.responseCode());
  const std::string_view description = engine::HttpReasonPhrase(code);
  engine::Log::Warning(
      fmt::format("StatusCode：{0}， description:{1}", engine::HttpStatusName(code), description));
  // Only 200 counts as success here; other codes, 204 included, go to the error branch.
  if (code == 200) {
    if (AnyHeaderNameContainsContentDisposition(www.GetResponseHeaders())) {
      QueueBytes(argument.CommandID(), www.bytes());
    } else {
      QueueText(argument.CommandID(), www.bytes());
    }
  } else if (HttpErrorHandler) {
    // A 404 under id "7" is queued as "error:7" with the prefix and the reason phrase. Without an
    // HttpErrorHandler the answer leaves just the log line above.
    QueueText("error:" + argument.CommandID(), std::string(kErrorPrefix) + std::string(description));
  }
}

// Fills Result and leaves Data empty; QueueBytes does the reverse. releaseMessage chooses the
// handler by whether Data is present, so an empty byte body still arrives as bytes.
void CorvanaHttpClient::QueueText(std::string id, std::string text) {
  QueueResult(HttpResponseOwner{std::move(id), std::move(text), std::nullopt});
}

void CorvanaHttpClient::QueueBytes(std::string id, std::string bytes) {
  QueueResult(HttpResponseOwner{std::move(id), std::nullopt, std::move(bytes)});
}

void CorvanaHttpClient::QueueResult(HttpResponseOwner result) {
  (m_iCurrentMessageList == 1 ? m_pMessageList1 : m_pMessageList2).push_back(std::move(result));
}

void CorvanaHttpClient::releaseMessage() {
  const int taken_list = m_iCurrentMessageList;
  // The switch comes before the first delivery: with list 1 being emptied, new results go to list
  // 2 and wait for the next call, so a handler that keeps queueing cannot hold this loop open.
  m_iCurrentMessageList = taken_list == 1 ? 2 : 1;
  // One result at a time, each taken off the list before its handler runs: a handler that throws is
  // logged and the results behind it are still delivered, none twice. Handlers queue into the other
  // list; a nested call may queue into this one behind the results still waiting.
  for (;;) {
    std::deque<HttpResponseOwner>& taken = taken_list == 1 ? m_pMessageList1 : m_pMessageList2;
    if (taken.empty()) break;
    HttpResponseOwner item = std::move(taken.front());
    taken.pop_front();
    // Without a ReceiveHttpHandler the results are taken off and dropped, byte results included,
    // even if ReceiveHttpBytesHandler is set.
    if (!ReceiveHttpHandler) continue;
    GuardDelivery("CorvanaHttpClient.releaseMessage", [&] {
      if (item.Data) {
        if (ReceiveHttpBytesHandler) ReceiveHttpBytesHandler.Invoke(item.CmdId, *item.Data);
      } else {
        ReceiveHttpHandler.Invoke(item.CmdId, item.Result.value_or(std::string()));
      }
    });
  }
}

}  // namespace tabla::net
