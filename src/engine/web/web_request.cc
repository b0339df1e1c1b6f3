/*
 * Carries one web request from set-up to result. A request starts new, becomes sent through Send
 * or SendBlocking, and ends done through Complete, Abort or ServiceGone; setters guarded by
 * RequireNew work only in the first state. Sending moves the body to the transfer, which reports
 * through the shared progress counters. Complete settles the response and then runs the callback,
 * for both ways of sending.
 */
#include "engine/web/web_request.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/web/web_request_service.h"
#include "engine/web/web_transfer.h"

namespace engine {
namespace {

// Encodes byte by byte, so "é" in UTF-8 becomes %C3%A9. A space becomes '+', and a literal '+'
// becomes %2B, which keeps the two apart.
void AppendFormEncoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      // The high and low four bits each pick a digit: '&' is 0x26, giving '2' and '6'. The
      // unsigned copy keeps the index from going negative.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

float Ratio(std::uint64_t now, std::uint64_t total) {
  // A total of 0 means the size is unknown, so progress reads 0 and no division takes place.
  if (total == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(now) / static_cast<double>(total)));
}

}  // namespace

std::string FormUrlEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // After the first field the output holds at least '=', so this test works even when the name
    // and value are empty.
    if (!out.empty()) out += '&';
    AppendFormEncoded(out, name);
    out += '=';
    AppendFormEncoded(out, value);
  }
  return out;
}

WebRequest::WebRequest(HttpMethod method, std::string url) : progress_(std::make_shared<WebProgress>()) {
  data_.method = method;
  data_.url = std::move(url);
}

WebRequest::~WebRequest() = default;

// The factories return shared pointers because Send calls shared_from_this, which needs a shared
// owner.
std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(HttpMethod::Get, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest(HttpMethod::Head, std::move(url)));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string content_type) {
  std::shared_ptr<WebRequest> request(new WebRequest(HttpMethod::Post, std::move(url)));
  request->data_.body = std::move(body);
  if (!IsValidHeaderValue(content_type))
    throw std::invalid_argument("WebRequest::Post: invalid content type");
  request->data_.content_type = std::move(content_type);
  return request;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const FormFields& fields) {
  return Post(std::move(url), FormUrlEncode(fields), "application/x-www-form-urlencoded");
}

std::shared_ptr<WebRequest> WebRequest::PostMultipart(std::string url,
                                                      std::vector<MultipartSection> sections) {
  // The sections are checked before a request is made; an absent type or file name reads as empty,
  // which is valid.
  for (const MultipartSection& section : sections) {
    if (!IsValidHeaderValue(section.content_type.value_or("")) ||
        !IsValidHeaderValue(section.file_name.value_or("")))
      throw std::invalid_argument("WebRequest::PostMultipart: invalid content type or file name");
  }
  std::shared_ptr<WebRequest> request(new WebRequest(HttpMethod::Post, std::move(url)));
  request->data_.multipart = true;
  request->data_.sections = std::move(sections);
  return request;
}

void WebRequest::RequireNew(std::string_view what) const {
  // A finished request fails too, including one aborted before it was sent, so no request can be
  // reused.
  if (state_ != State::kNew) throw std::logic_error(std::string(what) + ": the request was already sent");
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  RequireNew("SetRequestHeader");
  if (!IsValidHeaderName(name)) throw std::invalid_argument("SetRequestHeader: invalid header name");
  if (!IsValidHeaderValue(value)) throw std::invalid_argument("SetRequestHeader: invalid header value");
  auto& headers = data_.headers;
  // Drops earlier entries in any letter case: setting "accept" replaces "Accept", and the new
  // entry goes to the end of the list.
  std::erase_if(headers, [&](const auto& h) { return HeaderNamesEqual(h.first, name); });
  headers.emplace_back(std::string(name), std::string(value));
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
  for (const auto& [key, value] : data_.headers) {
    if (HeaderNamesEqual(key, name)) return value;
  }
  return std::nullopt;
}

void WebRequest::set_timeout(int seconds) {
  set_timeout(std::chrono::seconds(std::max(0, seconds)));
}

void WebRequest::set_timeout(std::chrono::milliseconds timeout) {
  RequireNew("set_timeout");
  data_.timeout = std::max(timeout, std::chrono::milliseconds(0));
}

int WebRequest::timeout() const {
  // Whole seconds only: 1500 ms reads as 1, and 500 ms reads as 0 although a time-out is set.
  return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(data_.timeout).count());
}

void WebRequest::set_redirect_limit(int limit) {
  RequireNew("set_redirect_limit");
  data_.redirect_limit = std::max(0, limit);
}

void WebRequest::set_download_file(std::filesystem::path path) {
  RequireNew("set_download_file");
  data_.download_file = std::move(path);
}

void WebRequest::SetCompletionCallback(CompletionCallback callback) {
  callback_ = std::move(callback);
}

void WebRequest::Send() {
  WebRequestService* service = WebRequestService::Current();
  if (!service) throw std::logic_error("WebRequest::Send: no web request service is current");
  Send(*service);
}

void WebRequest::Send(WebRequestService& service) {
  RequireNew("Send");
  // Set before the service gets the request, so it is already marked as sent when Start runs.
  state_ = State::kSent;
  service_ = &service;
  transfer_id_ = service.Start(shared_from_this(), TakeForSending(), progress_);
}

// A request goes out once and its body is never read again: it moves to the transfer, the rest
// (URL, headers, time-out) stays readable here.
WebRequestData WebRequest::TakeForSending() {
  std::string body = std::move(data_.body);
  std::vector<MultipartSection> sections = std::move(data_.sections);
  // A moved-from string or vector has unspecified contents; clearing them first keeps the copy of
  // data_ below small and predictable.
  data_.body.clear();
  data_.sections.clear();
  WebRequestData out = data_;
  out.body = std::move(body);
  out.sections = std::move(sections);
  return out;
}

WebRequest::Result WebRequest::SendBlocking() {
  WebRequestService* service = WebRequestService::Current();
  return SendBlocking(service ? service->options() : WebClientOptions{});
}

WebRequest::Result WebRequest::SendBlocking(const WebClientOptions& options) {
  RequireNew("SendBlocking");
  // Checked before the state changes, so bad options throw and leave the request unsent with its
  // body intact.
  CheckClientOptions(options);
  state_ = State::kSent;
  WebTransfer transfer(TakeForSending(), options, progress_);
  // The callback runs inside Complete, before this call returns.
  Complete(transfer.Perform());
  return result();
}

// Takes effect at once: the result reads as aborted on return. The callback does not run here but
// in Complete, if a completion still arrives.
void WebRequest::Abort() {
  if (state_ == State::kDone) return;
  // Read first because MarkAborted overwrites the state.
  bool was_sent = state_ == State::kSent;
  MarkAborted();
  // service_ is null for a blocking send, which has nothing to cancel.
  if (was_sent && service_) service_->Cancel(transfer_id_);
}

void WebRequest::MarkAborted() {
  response_ = WebResponseData{};
  response_.result = WebResult::ConnectionError;
  response_.error = kWebErrorAborted;
  response_.final_url = data_.url;
  state_ = State::kDone;
}

void WebRequest::Complete(WebCompletion&& completion) {
  service_ = nullptr;
  if (state_ == State::kDone) {
    // Aborted meanwhile: the result stands and the completion (with any download file) is dropped.
    completion.file.reset();
  } else {
    response_ = std::move(completion).Settle();
    state_ = State::kDone;
  }
  // Runs for an aborted request as well, which then sees the aborted result.
  RunCallback();
}

void WebRequest::ServiceGone() {
  service_ = nullptr;
  // A request already done keeps its result; one still waiting ends as aborted.
  if (state_ == State::kSent) MarkAborted();
}

void WebRequest::RunCallback() {
  // Taken out of the member before the call, so it runs once and the callback may install another
  // without destroying itself.
  CompletionCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (!callback) return;
  try {
    callback(*this);
  } catch (const std::exception& e) {
    Log::Exception(std::string("web request callback: ") + e.what());
  } catch (...) {
    Log::Exception("web request callback: an exception that is not a std::exception");
  }
}

bool WebRequest::isNetworkError() const {
  // ProtocolError is left out.
  return response_.result == WebResult::ConnectionError || response_.result == WebResult::DataProcessingError;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  std::optional<std::string> joined;
  for (const auto& [key, value] : response_.headers) {
    if (!HeaderNamesEqual(key, name)) continue;
    // Tests whether a match was found, not whether its text is empty. Values "a" and "b" under one
    // name give "a, b"; no match gives nullopt, unlike a header with an empty value.
    if (joined) {
      *joined += ", ";
      *joined += value;
    } else {
      joined = value;
    }
  }
  return joined;
}

std::string_view WebRequest::text() const {
  std::string_view body = response_.body;
  // Skips a UTF-8 byte order mark. The result is a view into response_, so it must not outlive the
  // request.
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  return body;
}

const std::string& WebRequest::url() const {
  // Once done, the address reached after redirects replaces the requested one, unless it is empty.
  return isDone() && !response_.final_url.empty() ? response_.final_url : data_.url;
}

float WebRequest::downloadProgress() const {
  // Success counts as complete even if the total was never known.
  if (isDone() && response_.result == WebResult::Success) return 1.0f;
  // Relaxed loads are enough because the counters only feed a display ratio; the two may be from
  // slightly different moments, and Ratio caps the result at 1.
  return Ratio(progress_->downloaded.load(std::memory_order_relaxed),
               progress_->download_total.load(std::memory_order_relaxed));
}

float WebRequest::uploadProgress() const {
  if (isDone() && response_.result == WebResult::Success) return 1.0f;
  return Ratio(progress_->uploaded.load(std::memory_order_relaxed),
               progress_->upload_total.load(std::memory_order_relaxed));
}

std::uint64_t WebRequest::downloadedBytes() const {
  return isDone() ? response_.downloaded_bytes : progress_->downloaded.load(std::memory_order_relaxed);
}

}  // namespace engine
