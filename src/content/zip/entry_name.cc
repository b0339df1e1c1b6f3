/*
 * Turns a raw entry name into checked path components or throws ZipError. Separators are unified
 * first, so the absolute-path and ".." checks also catch names written with backslashes.
 */
#include "content/zip/entry_name.h"

#include <fmt/format.h>

#include "content/zip/zip_error.h"

namespace tabla::zip {
namespace {

// NULs are shown as "?" because what() returns a C string, which would end at the first one.
[[noreturn]] void Refuse(std::string_view raw, std::string_view why) {
  std::string shown(raw);
  for (char& c : shown)
    if (c == '\0') c = '?';
  throw ZipError(fmt::format("refused entry \"{}\": {}", shown, why));
}

bool IsDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

}  // namespace

std::string EntryPath::Text() const {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += '/';
    text += part;
  }
  return text;
}

EntryPath ParseEntryName(std::string_view raw) {
  std::string name(raw);
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name.find('\0') != std::string::npos) Refuse(raw, "the name holds a NUL");
  if (!name.empty() && name.front() == '/') Refuse(raw, "the name is absolute");
  if (IsDriveLetter(name)) Refuse(raw, "the name starts with a drive letter");
  EntryPath path;
  path.folder = !name.empty() && name.back() == '/';
  size_t start = 0;
  // The "<=" lets an empty last component through once, then start passes the end. "a//./b/" gives
  // {"a", "b"} with folder set; "./" gives a folder without parts, while "." is refused as naming
  // no file.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    if (part == "..") Refuse(raw, "the name climbs out of the output folder");
    if (!part.empty() && part != ".") path.parts.emplace_back(part);
    start = end + 1;
  }
  if (!path.folder && path.parts.empty()) Refuse(raw, "the name names no file");
  return path;
}

}  // namespace tabla::zip
