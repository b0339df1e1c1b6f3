/*
 * Expands a format in one pass from left to right, copying plain characters and handing each
 * placeholder to a reader that advances the shared position. Malformed input throws at the first
 * fault, so no partial text is returned.
 */
#include "core/base/text_format.h"

#include <stdexcept>
#include <vector>

namespace tabla {
namespace {

[[noreturn]] void BadFormat(std::string_view format, std::string_view why) {
  throw std::invalid_argument("bad text format \"" + std::string(format) + "\": " + std::string(why));
}

// Reads "N}" at format[pos...]; returns the index and moves pos past the brace.
size_t ReadPlaceholder(std::string_view format, size_t& pos) {
  size_t index = 0;
  size_t digits = 0;
  while (pos < format.size() && format[pos] >= '0' && format[pos] <= '9') {
    index = index * 10 + static_cast<size_t>(format[pos] - '0');
    // Checked at each digit, so the index never grows past 10000009 and cannot overflow.
    if (index > 1000000) BadFormat(format, "placeholder index too large");
    ++pos;
    ++digits;
  }
  // Rejects "{}", an unfinished "{0" at the end of the format, and "{0,5}", where the comma stands
  // in place of the brace.
  if (digits == 0 || pos >= format.size() || format[pos] != '}')
    BadFormat(format, "a placeholder is {N} with N a number");
  ++pos;
  return index;
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<std::string_view> args) {
  std::vector<std::string_view> values(args);
  std::string out;
  out.reserve(format.size());
  size_t pos = 0;
  while (pos < format.size()) {
    char c = format[pos];
    // Doubled braces are tested before single ones; otherwise the first brace of "{{0}}" would
    // start a placeholder and throw. In this order the text comes out as "{0}".
    if (c == '{' && pos + 1 < format.size() && format[pos + 1] == '{') {
      out += '{';
      pos += 2;
    } else if (c == '}' && pos + 1 < format.size() && format[pos + 1] == '}') {
      out += '}';
      pos += 2;
    } else if (c == '{') {
      ++pos;
      size_t index = ReadPlaceholder(format, pos);
      if (index >= values.size()) BadFormat(format, "placeholder without argument");
      // The argument is not scanned again, so braces inside it appear as they are.
      out += values[index];
    } else if (c == '}') {
      BadFormat(format, "lone closing brace");
    } else {
      out += c;
      ++pos;
    }
  }
  return out;
}

}  // namespace tabla
