// FormatText: composite formatting of the host's texts, "{0} ({1}/11)" style: "{N}" is replaced by
// the N-th argument, "{{" and "}}" stand for single braces. A placeholder with an alignment or a
// format part ("{0,5}", "{0:F2}"), an index without argument, or a lone brace throws
// std::invalid_argument naming the format.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tabla {

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace tabla
