/*
 * Turns a label file into sections of key and text. The constructor splits the text into lines,
 * finds the section lines and passes each entry line to MatchLabelEntry, whose raw value then goes
 * through UnescapeLabelText. Lines, keys and raw values are views into the caller's text; they are
 * copied into strings when stored, so the finished object does not depend on that text.
 */
#include "core/text/corvana_label_language_data.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tabla {
namespace {

constexpr std::string_view kSectionPrefix = "-------- Prefab:";

// One CR LF anywhere makes CR LF the separator for the whole text; a lone LF then stays inside its
// line, which is why MatchLabelEntry copes with line breaks. Empty text gives one empty line.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::string_view separator = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

// The line must begin with kSectionPrefix. "-------- Prefab:UI/Shop.prefab" gives "UI/Shop"; a
// blank after the colon would stay in the name.
std::string SectionName(std::string_view line) {
  std::string name(line.substr(kSectionPrefix.size()));
  for (size_t at; (at = name.find(".prefab")) != std::string::npos;) name.erase(at, 7);
  return name;
}

// Stricter than the pattern, which takes any whitespace around "=": an entry written with tabs
// there ends the section.
bool IsEntryLine(std::string_view line) {
  return !line.empty() && line.find(" = ") != std::string_view::npos;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Three bytes are enough because the escapes carry at most four hex digits. 0xE9 becomes C3 A9 and
// 0x4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads `digits` hex digits at text[pos...]; -1 when they are not all there.
long ReadHex(std::string_view text, size_t pos, size_t digits) {
  if (pos + digits > text.size()) return -1;
  long value = 0;
  for (size_t k = 0; k < digits; ++k) {
    int h = HexValue(text[pos + k]);
    if (h < 0) return -1;
    value = value * 16 + h;
  }
  return value;
}

bool IsLineEnd(char c) {
  return c == '\n' || c == '\r';
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Linear and without recursion: the search starts at the beginning of each CR/LF-free stretch in
// turn; in a stretch the key ends at the last place where whitespace, "=", whitespace and a quote
// begin and a further quote follows before the next CR or LF; the value ends at the last such quote.
std::optional<std::pair<std::string_view, std::string_view>> MatchLabelEntry(std::string_view line) {
  const size_t n = line.size();
  std::vector<size_t> next_end(n + 1, n);  // first CR or LF at or after i
  for (size_t i = n; i-- > 0;) next_end[i] = IsLineEnd(line[i]) ? i : next_end[i + 1];
  std::vector<long> last_quote(n + 1, -1);  // last quote before i
  for (size_t i = 0; i < n; ++i) last_quote[i + 1] = line[i] == '"' ? static_cast<long>(i) : last_quote[i];
  for (size_t start = 0; start <= n;) {
    const size_t end = next_end[start];
    // Goes from the end of the stretch back to its start, so the last possible key end wins, as
    // with a greedy ".*". The line k = "a = "b" gives the key k = "a and the value b. The end
    // itself is tried too, since the whitespace after the key may be a CR or LF.
    for (size_t key_end = std::min(end, n - (n > 0 ? 1 : 0)) + 1; key_end-- > start;) {
      const size_t open = key_end + 3;
      // The test of open against n comes first and keeps the reads after it inside the line.
      if (open >= n || !IsSpace(line[key_end]) || line[key_end + 1] != '=' || !IsSpace(line[key_end + 2]) ||
          line[open] != '"')
        continue;
      // The value may not cross a CR or LF, so the closing quote is the last one before the next
      // break. In a = "b" open is 4 and close is 6, leaving one character; two adjacent quotes
      // give an empty value.
      const long close = last_quote[next_end[open + 1]];
      if (close <= static_cast<long>(open)) continue;
      return std::make_pair(line.substr(start, key_end - start),
                            line.substr(open + 1, static_cast<size_t>(close) - open - 1));
    }
    if (end == n) break;
    start = end + 1;
  }
  return std::nullopt;
}

namespace {

bool IsAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

std::string UnescapeLabelText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A backslash that is the last character has nothing to escape and is copied as it is.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    char c = text[i + 1];
    const char* simple = nullptr;
    switch (c) {
      case 'n':
        simple = "\n";
        break;
      case 'r':
        simple = "\r";
        break;
      case 't':
        simple = "\t";
        break;
      case 'f':
        simple = "\f";
        break;
      case 'v':
        simple = "\v";
        break;
      case 'a':
        simple = "\a";
        break;
      case 'e':
        simple = "\x1b";
        break;
      default:
        break;
    }
    if (simple) {
      out += simple;
      ++i;
    } else if (c == 'x' || c == 'u') {
      size_t digits = c == 'x' ? 2 : 4;
      // The digits start after the backslash and the letter. For \x41 the index moves by 2 here,
      // by 1 below and by 1 in the loop, which are the four characters of the escape.
      long code = ReadHex(text, i + 2, digits);
      if (code < 0) {
        out += text.substr(i, 2);
      } else {
        AppendUtf8(out, static_cast<unsigned>(code));
        i += digits;
      }
      ++i;
    } else if (!IsAlnum(c)) {
      out += c;
      ++i;
    } else {
      out += text.substr(i, 2);
      ++i;
    }
  }
  return out;
}

CorvanaLabelLanguageData::CorvanaLabelLanguageData(std::string language_code, std::string_view text)
    : language(std::move(language_code)) {
  std::vector<std::string_view> lines = SplitLines(text);
  size_t i = 0;
  while (i < lines.size()) {
    std::string_view line = lines[i];
    if (line.empty() || line.substr(0, kSectionPrefix.size()) != kSectionPrefix) {
      ++i;
      continue;
    }
    std::string name = SectionName(line);
    TextMap entries;
    for (++i; i < lines.size() && IsEntryLine(lines[i]); ++i) {
      const auto match = MatchLabelEntry(lines[i]);
      if (!match) continue;
      entries[std::string(match->first)] = UnescapeLabelText(match->second);
    }
    // emplace leaves an existing section alone and reports the clash. The name is copied, not
    // moved, because the message still needs it.
    if (!allLabelData.emplace(name, std::move(entries)).second)
      throw std::runtime_error("label file of \"" + language + "\": section \"" + name + "\" occurs twice");
  }
}

}  // namespace tabla
