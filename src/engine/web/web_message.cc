/*
 * Validates and compares header text and turns the request enums into names. The checks are pure
 * functions; only CheckClientOptions throws.
 */
#include "engine/web/web_message.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace engine {

bool IsValidHeaderName(std::string_view name) {
  constexpr std::string_view kTokenPunctuation = "!#$%&'*+-.^_`|~";
  // all_of accepts an empty range, so emptiness is tested separately.
  return !name.empty() && std::all_of(name.begin(), name.end(), [&](char c) {
    // The cast matters because isalnum is undefined for negative char values.
    return std::isalnum(static_cast<unsigned char>(c)) || kTokenPunctuation.find(c) != std::string_view::npos;
  });
}

bool IsValidHeaderValue(std::string_view value) {
  // The explicit length 3 keeps the NUL in the search set; built from a plain literal, the view
  // would end before it.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

bool HeaderNamesEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void CheckClientOptions(const WebClientOptions& options) {
  if (!IsValidHeaderValue(options.user_agent)) throw std::invalid_argument("web client: invalid user agent");
}

std::string_view WebResultName(WebResult result) {
  switch (result) {
    case WebResult::InProgress:
      return "InProgress";
    case WebResult::Success:
      return "Success";
    case WebResult::ConnectionError:
      return "ConnectionError";
    case WebResult::ProtocolError:
      return "ProtocolError";
    case WebResult::DataProcessingError:
      return "DataProcessingError";
  }
  // Reached only for a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

std::string_view HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get:
      return "GET";
    case HttpMethod::Head:
      return "HEAD";
    case HttpMethod::Post:
      return "POST";
  }
  return "GET";
}

}  // namespace engine
