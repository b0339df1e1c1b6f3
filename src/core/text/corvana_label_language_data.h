// CorvanaLabelLanguageData: one language's template label file, parsed.
//
// Lines are separated by CR LF, or by LF when the text has none. A line beginning with
// "-------- Prefab:" opens a section named by the rest of the line without ".prefab". The lines
// after it, up to the first empty line or line without " = ", are its entries; the line that ends
// them is looked at again as a possible section line. An entry is matched by keyValPattern: the key
// is everything before the last whitespace, "=", whitespace, double quote that has a further double
// quote after it; the value lies between that quote and the last quote of the line. Lines that do
// not match are skipped. Values have their escapes undone (\n a line break, \\ a backslash, \t, \r,
// \", \uXXXX...). A later entry with the same key replaces the earlier; a section name that occurs
// twice throws std::runtime_error.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/text/cs_localizable.h"

namespace tabla {

class CorvanaLabelLanguageData {
 public:
  static constexpr std::string_view keyValPattern = R"re((.*)\s=\s"(.*)")re";

  CorvanaLabelLanguageData() = default;
  CorvanaLabelLanguageData(std::string language, std::string_view text);

  std::string language;
  // Section (a template path without extension) → (label path → text).
  std::map<std::string, TextMap, std::less<>> allLabelData;
};

// The key and the raw value of the first match of keyValPattern in `line`, as a backtracking
// regular-expression search finds it ("." takes any byte but CR and LF, "\s" any of space, tab, LF,
// VT, FF, CR), found in linear time; nullopt when there is none.
std::optional<std::pair<std::string_view, std::string_view>> MatchLabelEntry(std::string_view line);

// Undoes the escapes of a label value: \n, \r, \t, \f, \v, \a, \e, \xXX, \uXXXX, and a backslash
// before any other character that is not a letter or digit gives that character; other pairs stay.
std::string UnescapeLabelText(std::string_view text);

}  // namespace tabla
