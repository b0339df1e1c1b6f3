/*
 * Looks up HTTP status codes in one compile-time table and formats the result as a phrase, a
 * symbolic name or a status line. The three public functions go through Find, a binary search, so
 * the table must stay in ascending order of code. They differ in what they give for an unknown
 * code: an empty view, the decimal number, or a line with a fallback phrase. There is no mutable
 * state, so calls can come from any thread and in any order.
 */
#include "engine/web/http_status.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace engine {
namespace {

// One row of the table. The name is stored, not derived from the reason, because removing spaces
// is not enough: 505 has "HTTP Version Not Supported" but "HttpVersionNotSupported", and 418 also
// loses its apostrophe.
struct StatusEntry {
  int code;
  // Both views point at string literals, which live as long as the program.
  std::string_view reason;
  std::string_view name;
};

// Sorted by code.
constexpr std::array kStatuses = {
    StatusEntry{100, "Continue", "Continue"},
    StatusEntry{101, "Switching Protocols", "SwitchingProtocols"},
    StatusEntry{102, "Processing", "Processing"},
    StatusEntry{103, "Early Hints", "EarlyHints"},
    StatusEntry{200, "OK", "OK"},
    StatusEntry{201, "Created", "Created"},
    StatusEntry{202, "Accepted", "Accepted"},
    StatusEntry{203, "Non-Authoritative Information", "NonAuthoritativeInformation"},
    StatusEntry{204, "No Content", "NoContent"},
    StatusEntry{205, "Reset Content", "ResetContent"},
    StatusEntry{206, "Partial Content", "PartialContent"},
    StatusEntry{207, "Multi-Status", "MultiStatus"},
    StatusEntry{208, "Already Reported", "AlreadyReported"},
    StatusEntry{226, "IM Used", "IMUsed"},
    StatusEntry{300, "Multiple Choices", "MultipleChoices"},
    StatusEntry{301, "Moved Permanently", "MovedPermanently"},
    StatusEntry{302, "Found", "Found"},
    StatusEntry{303, "See Other", "SeeOther"},
    StatusEntry{304, "Not Modified", "NotModified"},
    StatusEntry{305, "Use Proxy", "UseProxy"},
    StatusEntry{306, "Unused", "Unused"},
    StatusEntry{307, "Temporary Redirect", "TemporaryRedirect"},
    StatusEntry{308, "Permanent Redirect", "PermanentRedirect"},
    StatusEntry{400, "Bad Request", "BadRequest"},
    StatusEntry{401, "Unauthorized", "Unauthorized"},
    StatusEntry{402, "Payment Required", "PaymentRequired"},
    StatusEntry{403, "Forbidden", "Forbidden"},
    StatusEntry{404, "Not Found", "NotFound"},
    StatusEntry{405, "Method Not Allowed", "MethodNotAllowed"},
    StatusEntry{406, "Not Acceptable", "NotAcceptable"},
    StatusEntry{407, "Proxy Authentication Required", "ProxyAuthenticationRequired"},
    StatusEntry{408, "Request Timeout", "RequestTimeout"},
    StatusEntry{409, "Conflict", "Conflict"},
    StatusEntry{410, "Gone", "Gone"},
    StatusEntry{411, "Length Required", "LengthRequired"},
    StatusEntry{412, "Precondition Failed", "PreconditionFailed"},
    StatusEntry{413, "Request Entity Too Large", "RequestEntityTooLarge"},
    StatusEntry{414, "Request-URI Too Long", "RequestUriTooLong"},
    StatusEntry{415, "Unsupported Media Type", "UnsupportedMediaType"},
    StatusEntry{416, "Requested Range Not Satisfiable", "RequestedRangeNotSatisfiable"},
    StatusEntry{417, "Expectation Failed", "ExpectationFailed"},
    StatusEntry{418, "I'm a Teapot", "ImATeapot"},
    StatusEntry{421, "Misdirected Request", "MisdirectedRequest"},
    StatusEntry{422, "Unprocessable Entity", "UnprocessableEntity"},
    StatusEntry{423, "Locked", "Locked"},
    StatusEntry{424, "Failed Dependency", "FailedDependency"},
    StatusEntry{425, "Too Early", "TooEarly"},
    StatusEntry{426, "Upgrade Required", "UpgradeRequired"},
    StatusEntry{428, "Precondition Required", "PreconditionRequired"},
    StatusEntry{429, "Too Many Requests", "TooManyRequests"},
    StatusEntry{431, "Request Header Fields Too Large", "RequestHeaderFieldsTooLarge"},
    StatusEntry{451, "Unavailable For Legal Reasons", "UnavailableForLegalReasons"},
    StatusEntry{500, "Internal Server Error", "InternalServerError"},
    StatusEntry{501, "Not Implemented", "NotImplemented"},
    StatusEntry{502, "Bad Gateway", "BadGateway"},
    StatusEntry{503, "Service Unavailable", "ServiceUnavailable"},
    StatusEntry{504, "Gateway Timeout", "GatewayTimeout"},
    StatusEntry{505, "HTTP Version Not Supported", "HttpVersionNotSupported"},
    StatusEntry{506, "Variant Also Negotiates", "VariantAlsoNegotiates"},
    StatusEntry{507, "Insufficient Storage", "InsufficientStorage"},
    StatusEntry{508, "Loop Detected", "LoopDetected"},
    StatusEntry{510, "Not Extended", "NotExtended"},
    StatusEntry{511, "Network Authentication Required", "NetworkAuthenticationRequired"},
};

// Stops the build if a row is out of order, for instance 426 placed before 425; lower_bound could
// otherwise miss codes that are present. Equal neighbours pass this check, so a repeated code is
// not caught, and Find would return the first of them.
static_assert(std::is_sorted(kStatuses.begin(), kStatuses.end(),
                             [](const StatusEntry& a, const StatusEntry& b) { return a.code < b.code; }));

// Returns the row for a code, or null. The pointer refers to the static table, so the caller never
// frees it.
const StatusEntry* Find(int code) {
  auto it = std::lower_bound(kStatuses.begin(), kStatuses.end(), code,
                             [](const StatusEntry& e, int c) { return e.code < c; });
  // lower_bound gives the first row whose code is not smaller, which need not be a match: 419
  // lands on 421 and yields null. 599 is past the last row, so the end test must come before the
  // code is read.
  return it != kStatuses.end() && it->code == code ? &*it : nullptr;
}

}  // namespace

std::string_view HttpReasonPhrase(int code) {
  const StatusEntry* e = Find(code);
  // The view stays valid after the call because it refers to a literal, not to a temporary.
  return e ? e->reason : std::string_view();
}

std::string HttpStatusName(int code) {
  const StatusEntry* e = Find(code);
  return e ? std::string(e->name) : std::to_string(code);
}

std::string HttpStatusLine(int code) {
  std::string_view reason = HttpReasonPhrase(code);
  // An empty phrase is the sign of an unknown code here, so a row added with an empty reason would
  // also print "Unknown Error". The "HTTP/1.1" prefix is fixed text and does not reflect the
  // protocol a transfer used.
  return fmt::format("HTTP/1.1 {} {}", code, reason.empty() ? std::string_view("Unknown Error") : reason);
}

}  // namespace engine
