// What a web request sends and what comes back: plain data shared by the request object, the
// service's worker thread and the blocking form. Also the fixed table of error texts a request
// reports (never libcurl's own messages).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

std::string_view WebResultName(WebResult result);

// Header and form lists keep their order and may repeat a name.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data body. `data` is bytes (zeros allowed).
struct MultipartSection {
  std::string name;
  std::string data;
  std::optional<std::string> file_name;
  std::optional<std::string> content_type;
};

// How a service (or a blocking send) talks to servers.
struct WebClientOptions {
  // PEM bundle of the certificate authorities to trust; empty means the system's bundle.
  // Peer and host name verification are always on.
  std::filesystem::path ca_file;
  // Sent as User-Agent unless a request sets its own; empty sends none.
  std::string user_agent;
  // The largest body kept in memory, counted both as it arrives and once decoded; a larger one fails
  // with "Response too large". 0: no limit. Bodies streamed into a download file are not limited.
  std::uint64_t max_response_bytes = kDefaultMaxResponseBytes;
  static constexpr std::uint64_t kDefaultMaxResponseBytes = 64ull << 20;
};

// Header rules. Names are RFC 9110 tokens and compare case-insensitively; a value must not hold
// CR, LF or NUL, which would let it smuggle further header lines in.
bool IsValidHeaderName(std::string_view name);
bool IsValidHeaderValue(std::string_view value);
bool HeaderNamesEqual(std::string_view a, std::string_view b);
// Throws std::invalid_argument for a user agent that is not a valid header value.
void CheckClientOptions(const WebClientOptions& options);

enum class HttpMethod { Get, Head, Post };

std::string_view HttpMethodName(HttpMethod method);

struct WebRequestData {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;  // raw or form-encoded POST body
  std::string content_type;
  bool multipart = false;
  std::vector<MultipartSection> sections;
  std::chrono::milliseconds timeout{0};  // 0: none
  int redirect_limit = 32;
  std::filesystem::path download_file;  // empty: the body stays in memory
};

struct WebResponseData {
  WebResult result = WebResult::InProgress;
  long response_code = 0;  // 0 when no HTTP response came (also for file:// reads)
  std::string error;       // empty on success
  HttpHeaders headers;     // of the last response, after redirects
  std::string body;        // empty when the body went into a download file
  std::string final_url;
  std::uint64_t downloaded_bytes = 0;
};

// Counters the worker updates while a transfer runs and the main thread reads at any time.
struct WebProgress {
  std::atomic<std::uint64_t> downloaded{0};
  std::atomic<std::uint64_t> download_total{0};  // 0 while unknown
  std::atomic<std::uint64_t> uploaded{0};
  std::atomic<std::uint64_t> upload_total{0};
};

// The error texts (which failure gives which: WebFailureFor in web_transfer.cc, docs/web.md).
inline constexpr std::string_view kWebErrorCannotResolve = "Cannot resolve destination host";
inline constexpr std::string_view kWebErrorCannotConnect = "Cannot connect to destination host";
inline constexpr std::string_view kWebErrorUnsupportedProtocol = "Unsupported protocol";
inline constexpr std::string_view kWebErrorTimeout = "Request timeout";
inline constexpr std::string_view kWebErrorSsl = "Unable to complete SSL connection";
inline constexpr std::string_view kWebErrorSend = "Failed to send data";
inline constexpr std::string_view kWebErrorReceive = "Failed to receive data";
inline constexpr std::string_view kWebErrorNoData = "Received no data in response";
inline constexpr std::string_view kWebErrorBadResponse = "Received a malformed response";
inline constexpr std::string_view kWebErrorContentEncoding = "Unrecognized content encoding";
inline constexpr std::string_view kWebErrorRedirectLimit = "Redirect limit exceeded";
inline constexpr std::string_view kWebErrorTooLarge = "Response too large";
inline constexpr std::string_view kWebErrorAborted = "Request aborted";
inline constexpr std::string_view kWebErrorRead = "Unable to read data";
inline constexpr std::string_view kWebErrorWrite = "Unable to write data";
inline constexpr std::string_view kWebErrorOutOfMemory = "Out of memory";
inline constexpr std::string_view kWebErrorUnknown = "Unknown Error";

}  // namespace engine
