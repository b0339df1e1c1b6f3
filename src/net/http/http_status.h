// Symbolic names ("NotFound") and reason phrases ("Not Found") of HTTP status codes, for the
// blocking form POST's log line. Codes outside the table get their decimal text as name and an
// empty description.
#pragma once

#include <string>

namespace tabla::net {

std::string HttpStatusName(long code);
std::string HttpStatusDescription(long code);

}  // namespace tabla::net
