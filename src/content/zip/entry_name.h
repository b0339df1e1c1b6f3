// Entry names of outside archives, made safe to join to an output folder.
//
// A name is read with every "\" as "/". It is refused (ZipError) when it is absolute, starts with a
// drive letter, holds a NUL or has a ".." component anywhere; "." and empty components are dropped.
// A name ending in "/" names a folder. The remaining components are joined under the output folder
// one by one, so nothing can land outside it. (libzip itself reads a NUL inside a stored name as a
// space.)
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tabla::zip {

struct EntryPath {
  std::vector<std::string> parts;  // empty for the output folder itself
  bool folder = false;

  // The components joined with "/".
  std::string Text() const;
};

EntryPath ParseEntryName(std::string_view raw);

}  // namespace tabla::zip
