// WebRequest: one HTTP request as game code sees it (GET, HEAD, raw POST, form POST, multipart
// POST, and GET of file:// URLs, which is how packaged streaming assets are read on some platforms).
//
// Make one with a factory, adjust it (headers, time-out, redirect limit, download file), then either
// Send() it on the current WebRequestService and read the results once isDone() (after the service's
// Deliver()), or SendBlocking() to run it on the calling thread. Results:
//   Success              a response below 400, or a file read
//   ProtocolError        a response of 400 or more; error() is its status line, "HTTP/1.1 404 Not Found",
//                        and bytes() holds the error body (dropped with a download file)
//   ConnectionError      no usable response; error() is one of the kWebError* texts (web_message.h).
//                        A missing file:// file reads "Cannot connect to destination host". With the
//                        redirect limit reached, responseCode() and headers are those of the redirect.
//   DataProcessingError  the body could not be stored ("Unable to write data")
// responseCode() is 0 when no HTTP response came, file:// reads included.
//
// Redirects are followed up to the limit (default 32; 0 follows none, so any redirect fails with
// "Redirect limit exceeded"), to http and https only. TLS always verifies the peer and host name.
// Requests to localhost and 127.0.0.1 never go through a proxy. Compressed responses (gzip, deflate,
// br, zstd) are decoded: bytes() and downloadedBytes() count decoded bytes. The time-out covers the
// whole transfer.
//
// With a download file the body streams into a temporary file beside it, renamed onto it only when
// the request succeeds; bytes() stays empty, and nothing is left on failure or abort.
//
// Abort() makes a sent request done at once with "Request aborted"; its callback still runs at the
// next Deliver() that sees the transfer stop. Aborting a request never sent just marks it done.
// The completion callback runs once, on the thread that applies the result (the main thread at
// Deliver(), or the caller of SendBlocking()); one set after the request is done is not called.
//
// Misuse throws: an invalid header name or value, content type, multipart file name or user agent
// (std::invalid_argument: CR, LF and NUL are refused everywhere they could start a header line);
// changing or sending a request that was already sent, or Send() with no current service
// (std::logic_error). URLs with control characters or spaces fail as "Cannot resolve destination host".
// A request belongs to one thread: the main thread, or the thread that sends it blocking.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/web_message.h"

namespace engine {

class WebRequestService;
struct WebCompletion;

// application/x-www-form-urlencoded: every byte but A-Z a-z 0-9 - . _ * percent-encoded, space as '+'.
std::string FormUrlEncode(const FormFields& fields);

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  using Result = WebResult;
  using CompletionCallback = std::function<void(WebRequest&)>;

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Head(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string content_type);
  static std::shared_ptr<WebRequest> PostForm(std::string url, const FormFields& fields);
  static std::shared_ptr<WebRequest> PostMultipart(std::string url, std::vector<MultipartSection> sections);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // --- Before sending.
  // Replaces a header of the same name (names compare case-insensitively). An empty value sends the
  // header empty.
  void SetRequestHeader(std::string_view name, std::string_view value);
  std::optional<std::string> GetRequestHeader(std::string_view name) const;
  // Whole seconds; 0 (or less) is no time-out.
  void set_timeout(int seconds);
  void set_timeout(std::chrono::milliseconds timeout);
  int timeout() const;
  std::chrono::milliseconds timeout_duration() const { return data_.timeout; }
  // Negative counts as 0.
  void set_redirect_limit(int limit);
  int redirect_limit() const { return data_.redirect_limit; }
  void set_download_file(std::filesystem::path path);
  const std::filesystem::path& download_file() const { return data_.download_file; }
  void SetCompletionCallback(CompletionCallback callback);

  // --- Sending.
  void Send();
  void Send(WebRequestService& service);
  // Runs the transfer on the calling thread with its own connection, then calls the callback.
  // Without options it uses those of the current service when there is one (main thread only);
  // other threads pass theirs.
  Result SendBlocking();
  Result SendBlocking(const WebClientOptions& options);
  void Abort();

  // --- Results; valid once isDone().
  bool isDone() const { return state_ == State::kDone; }
  Result result() const { return response_.result; }
  // A connection or data-processing failure (no usable response).
  bool isNetworkError() const;
  bool isHttpError() const { return response_.response_code >= 400; }
  long responseCode() const { return response_.response_code; }
  const std::string& error() const { return response_.error; }
  // Case-insensitive; repeated headers come joined with ", ".
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  const HttpHeaders& GetResponseHeaders() const { return response_.headers; }
  const std::string& bytes() const { return response_.body; }
  // The body as text, without a leading UTF-8 byte-order mark.
  std::string_view text() const;
  // The URL as requested until done, then the final one after redirects (also as finalUrl()).
  const std::string& url() const;
  const std::string& finalUrl() const { return url(); }
  const std::string& requestedUrl() const { return data_.url; }
  std::string_view method() const { return HttpMethodName(data_.method); }

  // Live while the transfer runs (read from the worker's counters), final once done: 0..1, 1 after
  // success; 0 while the total is unknown.
  float downloadProgress() const;
  float uploadProgress() const;
  std::uint64_t downloadedBytes() const;

 private:
  friend class WebRequestService;
  enum class State { kNew, kSent, kDone };

  WebRequest(HttpMethod method, std::string url);
  void RequireNew(std::string_view what) const;
  WebRequestData TakeForSending();
  void Complete(WebCompletion&& completion);
  void MarkAborted();
  void ServiceGone();
  void RunCallback();

  WebRequestData data_;
  State state_ = State::kNew;
  WebResponseData response_;
  std::shared_ptr<WebProgress> progress_;
  CompletionCallback callback_;
  WebRequestService* service_ = nullptr;  // while sent on one; cleared by the service when it goes
  std::uint64_t transfer_id_ = 0;
};

}  // namespace engine
