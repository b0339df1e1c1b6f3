/*
 * Parses a start-up text file in one pass over its lines and returns the complete map. The first
 * bad line throws through Bad, so a caller gets no partly filled map.
 */
#include "core/text/cs_localizable.h"

#include <fmt/format.h>

#include <stdexcept>
#include <vector>

namespace tabla {
namespace {

// Lines as a whole-file line reader gives them: split at LF, CR LF or CR, no empty last line after
// a final break.
std::vector<std::string_view> ReadLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n' && text[i] != '\r') continue;
    lines.push_back(text.substr(start, i - start));
    // Takes the LF of a CR LF pair along with its CR; otherwise each such break would add an empty
    // line, which the parser refuses.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

[[noreturn]] void Bad(std::string_view origin, size_t line, std::string_view why) {
  throw std::runtime_error(fmt::format("{}:{}: {}", origin, line, why));
}

}  // namespace

TextMap ParseCSLocalizable(std::string_view text, std::string_view origin) {
  static constexpr std::string_view kSeparator = " = ";
  TextMap map;
  std::vector<std::string_view> lines = ReadLines(text);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    size_t cut = line.find(kSeparator);
    if (cut == std::string_view::npos) Bad(origin, n + 1, "no \" = \" in the line");
    std::string key(line.substr(0, cut));
    std::string joined;
    // Separators inside the text vanish: k = "a = b" is cut into k, "a and b", the last two join
    // to "ab" in quotes, and the stored text is ab.
    for (size_t from = cut + kSeparator.size();;) {
      size_t next = line.find(kSeparator, from);
      joined += line.substr(from, next == std::string_view::npos ? std::string_view::npos : next - from);
      if (next == std::string_view::npos) break;
      from = next + kSeparator.size();
    }
    // Two characters are the least the cut below can take; with fewer, size() - 2 would wrap
    // around. Exactly two give an empty text.
    if (joined.size() < 2) Bad(origin, n + 1, "the text is not in quotes");
    if (!map.emplace(std::move(key), joined.substr(1, joined.size() - 2)).second)
      Bad(origin, n + 1, "repeated key");
  }
  return map;
}

}  // namespace tabla
