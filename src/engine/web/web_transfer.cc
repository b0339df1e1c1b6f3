#include "engine/web/web_transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/web/http_status.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

// Loopback never goes through a proxy, whatever the environment says; the environment's own
// exceptions still hold.
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  const char* env = std::getenv("no_proxy");
  if (!env || !*env) env = std::getenv("NO_PROXY");
  if (env && *env) {
    if (std::string_view(env) == "*") return "*";
    list += ',';
    list += env;
  }
  return list;
}

}  // namespace

WebFailure WebFailureFor(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return {WebResult::Success, {}};
    // Before any connection.
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_URL_MALFORMAT:
      return {WebResult::ConnectionError, kWebErrorCannotResolve};
    case CURLE_COULDNT_CONNECT:
    case CURLE_FILE_COULDNT_READ_FILE:  // a missing file:// file: nothing to connect to
      return {WebResult::ConnectionError, kWebErrorCannotConnect};
    case CURLE_UNSUPPORTED_PROTOCOL:
      return {WebResult::ConnectionError, kWebErrorUnsupportedProtocol};
    case CURLE_OPERATION_TIMEDOUT:
      return {WebResult::ConnectionError, kWebErrorTimeout};
    // The TLS handshake.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CLIENTCERT:
    case CURLE_USE_SSL_FAILED:
      return {WebResult::ConnectionError, kWebErrorSsl};
    // After the connection was made.
    case CURLE_SEND_ERROR:
      return {WebResult::ConnectionError, kWebErrorSend};
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE:  // the connection ended before the whole body came
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
      return {WebResult::ConnectionError, kWebErrorReceive};
    case CURLE_GOT_NOTHING:
      return {WebResult::ConnectionError, kWebErrorNoData};
    case CURLE_WEIRD_SERVER_REPLY:  // a bad status line or header
    case CURLE_RANGE_ERROR:
      return {WebResult::ConnectionError, kWebErrorBadResponse};
    case CURLE_TOO_MANY_REDIRECTS:
      return {WebResult::ConnectionError, kWebErrorRedirectLimit};
    case CURLE_FILESIZE_EXCEEDED:
      return {WebResult::DataProcessingError, kWebErrorTooLarge};
    case CURLE_ABORTED_BY_CALLBACK:
      return {WebResult::ConnectionError, kWebErrorAborted};
    // Handling the data.
    case CURLE_BAD_CONTENT_ENCODING:
      return {WebResult::DataProcessingError, kWebErrorContentEncoding};
    case CURLE_READ_ERROR:
      return {WebResult::DataProcessingError, kWebErrorRead};
    case CURLE_WRITE_ERROR:
      return {WebResult::DataProcessingError, kWebErrorWrite};
    case CURLE_OUT_OF_MEMORY:
      return {WebResult::DataProcessingError, kWebErrorOutOfMemory};
    default:
      return {WebResult::ConnectionError, kWebErrorUnknown};
  }
}

void EnsureCurlReady() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebResponseData WebCompletion::Settle() && {
  if (file && response.result == WebResult::Success && !file->Commit()) {
    response.result = WebResult::DataProcessingError;
    response.error = kWebErrorWrite;
  }
  file.reset();
  return std::move(response);
}

WebTransfer::WebTransfer(WebRequestData request, const WebClientOptions& options,
                         std::shared_ptr<WebProgress> progress, CurlEasyHandle reused)
    : request_(std::move(request)), progress_(std::move(progress)), easy_(std::move(reused)) {
  if (!progress_) progress_ = std::make_shared<WebProgress>();
  Configure(options);
}

WebTransfer::~WebTransfer() = default;

CurlEasyHandle WebTransfer::TakeHandle() {
  // Options point into this transfer (callbacks, header list, form, body): none may outlive it.
  if (easy_) curl_easy_reset(easy_.get());
  return std::move(easy_);
}

void WebTransfer::Configure(const WebClientOptions& options) {
  EnsureCurlReady();
  if (!easy_) easy_.reset(curl_easy_init());
  if (!easy_) {
    setup_failure_ = {WebResult::ConnectionError, kWebErrorUnknown};
    return;
  }
  if (!request_.download_file.empty()) {
    file_ = WebDownloadFile::Create(request_.download_file);
    if (!file_) {
      setup_failure_ = {WebResult::DataProcessingError, kWebErrorWrite};
      return;
    }
  }
  CURLcode rc = ConfigureTransport(options);
  if (rc == CURLE_OK) rc = ConfigureCallbacks();
  if (rc == CURLE_OK && !ConfigureBody()) rc = CURLE_OUT_OF_MEMORY;
  if (rc == CURLE_OK && !ConfigureHeaders()) rc = CURLE_OUT_OF_MEMORY;
  if (rc != CURLE_OK) setup_failure_ = WebFailureFor(rc);
}

// Sets options in turn until one fails; result() is the first failure.
class WebTransfer::OptionSetter {
 public:
  explicit OptionSetter(CURL* easy) : easy_(easy) {}
  template <class T>
  void operator()(CURLoption option, T value) {
    if (rc_ == CURLE_OK) rc_ = curl_easy_setopt(easy_, option, value);
  }
  CURLcode result() const { return rc_; }

 private:
  CURL* easy_;
  CURLcode rc_ = CURLE_OK;
};

CURLcode WebTransfer::ConfigureTransport(const WebClientOptions& options) {
  OptionSetter set(easy_.get());
  set(CURLOPT_URL, request_.url.c_str());
  set(CURLOPT_NOSIGNAL, 1L);
  // file:// only reads; redirects never leave http(s).
  set(CURLOPT_PROTOCOLS_STR, request_.method == HttpMethod::Post ? "http,https" : "http,https,file");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, request_.redirect_limit)));
  if (request_.timeout.count() > 0) set(CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout.count()));
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) set(CURLOPT_CAINFO, options.ca_file.c_str());
  no_proxy_ = NoProxyList();
  set(CURLOPT_NOPROXY, no_proxy_.c_str());
  set(CURLOPT_ACCEPT_ENCODING, "");
  max_body_ = request_.download_file.empty() ? options.max_response_bytes : 0;
  // A declared length above the limit fails before any of the body comes.
  if (max_body_ > 0) set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(max_body_));
  if (!options.user_agent.empty()) set(CURLOPT_USERAGENT, options.user_agent.c_str());
  if (request_.method == HttpMethod::Head) set(CURLOPT_NOBODY, 1L);
  return set.result();
}

CURLcode WebTransfer::ConfigureCallbacks() {
  OptionSetter set(easy_.get());
  void* self = this;
  set(CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader);
  set(CURLOPT_HEADERDATA, self);
  set(CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody);
  set(CURLOPT_WRITEDATA, self);
  set(CURLOPT_XFERINFOFUNCTION, &WebTransfer::OnProgress);
  set(CURLOPT_XFERINFODATA, self);
  set(CURLOPT_NOPROGRESS, 0L);
  return set.result();
}

bool WebTransfer::ConfigureBody() {
  if (request_.method != HttpMethod::Post) return true;
  if (!request_.multipart) {
    // POSTFIELDS points into request_, which lives as long as the handle.
    OptionSetter set(easy_.get());
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
    set(CURLOPT_POSTFIELDS, request_.body.data());
    return set.result() == CURLE_OK;
  }
  mime_.reset(curl_mime_init(easy_.get()));
  if (!mime_) return false;
  for (const MultipartSection& section : request_.sections) {
    curl_mimepart* part = curl_mime_addpart(mime_.get());
    if (!part || curl_mime_name(part, section.name.c_str()) != CURLE_OK ||
        curl_mime_data(part, section.data.data(), section.data.size()) != CURLE_OK)
      return false;
    if (section.file_name && curl_mime_filename(part, section.file_name->c_str()) != CURLE_OK) return false;
    if (section.content_type && curl_mime_type(part, section.content_type->c_str()) != CURLE_OK) return false;
  }
  return curl_easy_setopt(easy_.get(), CURLOPT_MIMEPOST, mime_.get()) == CURLE_OK;
}

bool WebTransfer::HasRequestHeader(std::string_view name) const {
  return std::any_of(request_.headers.begin(), request_.headers.end(),
                     [&](const auto& h) { return HeaderNamesEqual(h.first, name); });
}

bool WebTransfer::ConfigureHeaders() {
  std::vector<std::string> lines;
  for (const auto& [name, value] : request_.headers) {
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    lines.push_back(value.empty() ? name + ";" : name + ": " + value);
  }
  if (request_.method == HttpMethod::Post) {
    if (!request_.multipart && !HasRequestHeader("Content-Type")) {
      lines.push_back("Content-Type: " +
                      (request_.content_type.empty() ? "application/octet-stream" : request_.content_type));
    }
    // Servers that never answer 100-continue would stall a large body by a second.
    if (!HasRequestHeader("Expect")) lines.push_back("Expect:");
  }
  for (const std::string& line : lines) {
    curl_slist* head = header_list_.release();
    curl_slist* next = curl_slist_append(head, line.c_str());
    header_list_.reset(next ? next : head);
    if (!next) return false;
  }
  return !header_list_ || curl_easy_setopt(easy_.get(), CURLOPT_HTTPHEADER, header_list_.get()) == CURLE_OK;
}

size_t WebTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  static_cast<WebTransfer*>(self)->HeaderLine(std::string_view(data, size * count));
  return size * count;
}

void WebTransfer::HeaderLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    headers_.clear();  // a new response: an interim one or a redirect came before
    return;
  }
  if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    std::string_view more = Trim(line);
    if (!headers_.empty() && !more.empty()) {
      headers_.back().second += ' ';
      headers_.back().second += more;
    }
    return;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  headers_.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
}

size_t WebTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* t = static_cast<WebTransfer*>(self);
  size_t n = size * count;
  if (t->max_body_ > 0 && t->received_ + n > t->max_body_) {
    t->too_large_ = true;  // decoded bytes past the limit
    return 0;
  }
  if (t->file_) {
    if (!t->file_->Write(data, n)) return 0;
  } else {
    t->body_.append(data, n);
  }
  t->received_ += n;
  t->progress_->downloaded.store(t->received_, std::memory_order_relaxed);
  return n;
}

int WebTransfer::OnProgress(void* self, curl_off_t dl_total, curl_off_t dl_now, curl_off_t ul_total,
                            curl_off_t ul_now) {
  auto* t = static_cast<WebTransfer*>(self);
  if (t->max_body_ > 0 && dl_now > 0 && static_cast<std::uint64_t>(dl_now) > t->max_body_) {
    t->too_large_ = true;  // bytes on the wire past the limit
    return 1;
  }
  WebProgress& p = *t->progress_;
  p.download_total.store(static_cast<std::uint64_t>(std::max<curl_off_t>(0, dl_total)),
                         std::memory_order_relaxed);
  p.upload_total.store(static_cast<std::uint64_t>(std::max<curl_off_t>(0, ul_total)),
                       std::memory_order_relaxed);
  p.uploaded.store(static_cast<std::uint64_t>(std::max<curl_off_t>(0, ul_now)), std::memory_order_relaxed);
  return 0;
}

WebCompletion WebTransfer::Perform() {
  return Finish(ready() ? curl_easy_perform(easy_.get()) : CURLE_FAILED_INIT);
}

WebCompletion WebTransfer::Finish(CURLcode code) {
  WebCompletion done;
  WebResponseData& r = done.response;
  r.final_url = request_.url;
  if (setup_failure_.result != WebResult::InProgress) {
    r.result = setup_failure_.result;
    r.error = setup_failure_.error;
    file_.reset();
    return done;
  }
  long status = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &status);
  char* effective_url = nullptr;
  curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &effective_url);
  if (effective_url) r.final_url = effective_url;
  r.response_code = status;
  r.headers = std::move(headers_);
  r.downloaded_bytes = received_;
  if (too_large_ || code == CURLE_FILESIZE_EXCEEDED) {
    r.result = WebResult::DataProcessingError;
    r.error = kWebErrorTooLarge;
    std::string().swap(body_);
  } else if (code != CURLE_OK) {
    WebFailure failure = WebFailureFor(code);
    curl_off_t connect_us = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_CONNECT_TIME_T, &connect_us);
    // curl refuses a reply without a status line (HTTP/0.9) as an unsupported protocol: after a
    // connection and before any status that is the server's malformed answer.
    if (code == CURLE_UNSUPPORTED_PROTOCOL && connect_us > 0 && status == 0)
      failure = {WebResult::ConnectionError, kWebErrorBadResponse};
    r.result = failure.result;
    r.error = failure.error;
  } else if (status >= 400) {
    r.result = WebResult::ProtocolError;
    r.error = HttpStatusLine(static_cast<int>(status));
    r.body = std::move(body_);
  } else {
    r.result = WebResult::Success;
    r.body = std::move(body_);
    done.file = std::move(file_);
  }
  file_.reset();  // removed now, before the main thread can see the result
  return done;
}

WebCompletion WebTransfer::Aborted() {
  WebCompletion done;
  done.response.result = WebResult::ConnectionError;
  done.response.error = kWebErrorAborted;
  done.response.final_url = request_.url;
  file_.reset();
  return done;
}

}  // namespace engine
