// HTTP status codes: the standard reason phrase ("Not Found") and the enum-style symbolic name
// ("NotFound") of a code, as scripts and logs show them.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The standard reason phrase of `code`; empty for a code the table does not know.
std::string_view HttpReasonPhrase(int code);

// The symbolic name of `code` ("OK", "NotFound", "InternalServerError"); the decimal text of the
// code ("599") when the table does not know it.
std::string HttpStatusName(int code);

// The status-line form of an HTTP error: "HTTP/1.1 404 Not Found" ("HTTP/1.1 599 Unknown Error"
// for a code without a reason phrase).
std::string HttpStatusLine(int code);

}  // namespace engine
