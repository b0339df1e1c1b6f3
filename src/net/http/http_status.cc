/*
 * Turns a numeric HTTP status code into text through one constant table that both public functions
 * search with the same lookup. They differ in what they give for a code without a row: the name
 * falls back to the number's digits, so it is never empty, while the description becomes an empty
 * string. Nothing here changes at run time, so calls need no order and may come from any thread.
 */
#include "net/http/http_status.h"

#include <string_view>

namespace tabla::net {
namespace {

// The views point at string literals, so a row owns nothing and the table can be constexpr.
struct Status {
  long code;
  std::string_view name;
  std::string_view description;
};

// Rows may stand in any order, as the lookup does not rely on sorting; if a code were entered
// twice, the first row would win.
constexpr Status kStatuses[] = {
    {100, "Continue", "Continue"},
    {101, "SwitchingProtocols", "Switching Protocols"},
    {200, "OK", "OK"},
    {201, "Created", "Created"},
    {202, "Accepted", "Accepted"},
    {203, "NonAuthoritativeInformation", "Non-Authoritative Information"},
    {204, "NoContent", "No Content"},
    {205, "ResetContent", "Reset Content"},
    {206, "PartialContent", "Partial Content"},
    {300, "MultipleChoices", "Multiple Choices"},
    {301, "MovedPermanently", "Moved Permanently"},
    {302, "Found", "Found"},
    {303, "SeeOther", "See Other"},
    {304, "NotModified", "Not Modified"},
    {307, "TemporaryRedirect", "Temporary Redirect"},
    {308, "PermanentRedirect", "Permanent Redirect"},
    {400, "BadRequest", "Bad Request"},
    {401, "Unauthorized", "Unauthorized"},
    {402, "PaymentRequired", "Payment Required"},
    {403, "Forbidden", "Forbidden"},
    {404, "NotFound", "Not Found"},
    {405, "MethodNotAllowed", "Method Not Allowed"},
    {406, "NotAcceptable", "Not Acceptable"},
    {407, "ProxyAuthenticationRequired", "Proxy Authentication Required"},
    {408, "RequestTimeout", "Request Timeout"},
    {409, "Conflict", "Conflict"},
    {410, "Gone", "Gone"},
    {411, "LengthRequired", "Length Required"},
    {412, "PreconditionFailed", "Precondition Failed"},
    {413, "RequestEntityTooLarge", "Request Entity Too Large"},
    {414, "RequestUriTooLong", "Request-URI Too Long"},
    {415, "UnsupportedMediaType", "Unsupported Media Type"},
    {416, "RequestedRangeNotSatisfiable", "Requested Range Not Satisfiable"},
    {417, "ExpectationFailed", "Expectation Failed"},
    {422, "UnprocessableEntity", "Unprocessable Entity"},
    {426, "UpgradeRequired", "Upgrade Required"},
    {429, "TooManyRequests", "Too Many Requests"},
    {500, "InternalServerError", "Internal Server Error"},
    {501, "NotImplemented", "Not Implemented"},
    {502, "BadGateway", "Bad Gateway"},
    {503, "ServiceUnavailable", "Service Unavailable"},
    {504, "GatewayTimeout", "Gateway Timeout"},
    {505, "HttpVersionNotSupported", "HTTP Version Not Supported"},
};

// The result points into the static table and stays valid; null means the code has no row, so
// callers must test it.
const Status* Find(long code) {
  for (const Status& s : kStatuses) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

}  // namespace

// 404 gives "NotFound"; 418 has no row and gives "418".
std::string HttpStatusName(long code) {
  const Status* s = Find(code);
  return s ? std::string(s->name) : std::to_string(code);
}

std::string HttpStatusDescription(long code) {
  const Status* s = Find(code);
  return s ? std::string(s->description) : std::string();
}

}  // namespace tabla::net
