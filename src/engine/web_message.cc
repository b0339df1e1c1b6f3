#include "engine/web_message.h"

namespace engine {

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
