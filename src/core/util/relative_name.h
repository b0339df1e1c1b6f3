// Names that the host turns into paths under one of its own folders: the scripts' key-file names,
// language codes, download names. Such a name must not lead outside the folder or cut a path short.
//
// A relative name is not empty, holds no zero byte, does not start at a root ("/x") and has no ".."
// part ("a/../b", "..", "a/.."). A name part (one piece of a file name, such as a language code)
// holds in addition no "/" or "\", and is not "." or "..". The checks throw std::invalid_argument
// whose text names what the name was for and the name itself; nothing is touched before them.
#pragma once

#include <string_view>

namespace tabla {

void CheckRelativeName(std::string_view name, std::string_view what);
void CheckNamePart(std::string_view name, std::string_view what);

}  // namespace tabla
