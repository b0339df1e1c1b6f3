// The start-up text files "CSLocalizable_{CODE}.txt": one entry a line, key, " = ", then the text in
// double quotes. A line is cut at every " = "; the first piece is the key; the other pieces are
// joined without a separator and lose their first and last character (the quotes). Lines end in
// LF, CR LF or CR; a final line break is allowed. A line without " = " (a blank line included), a
// text shorter than its two quotes or a repeated key throws std::runtime_error naming the origin
// and the line number.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tabla {

using TextMap = std::map<std::string, std::string, std::less<>>;

TextMap ParseCSLocalizable(std::string_view text, std::string_view origin);

}  // namespace tabla
