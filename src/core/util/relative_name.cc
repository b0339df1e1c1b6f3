#include "core/util/relative_name.h"

#include <stdexcept>
#include <string>

namespace tabla {
namespace {

// The name as a JSON-like quoted text, zero bytes shown as \0.
std::string Quoted(std::string_view name) {
  std::string out = "\"";
  for (char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out + "\"";
}

[[noreturn]] void Refuse(std::string_view name, std::string_view what, std::string_view why) {
  throw std::invalid_argument(std::string(what) + " " + Quoted(name) + " is refused: " + std::string(why));
}

bool HasParentPart(std::string_view name) {
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    if (name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start) == "..")
      return true;
    if (slash == std::string_view::npos) return false;
    start = slash + 1;
  }
}

}  // namespace

void CheckRelativeName(std::string_view name, std::string_view what) {
  if (name.empty()) Refuse(name, what, "it is empty");
  if (name.find('\0') != std::string_view::npos) Refuse(name, what, "it holds a zero byte");
  if (name.front() == '/') Refuse(name, what, "it is an absolute path");
  if (HasParentPart(name)) Refuse(name, what, "it holds a \"..\" part");
}

void CheckNamePart(std::string_view name, std::string_view what) {
  CheckRelativeName(name, what);
  if (name.find_first_of("/\\") != std::string_view::npos) Refuse(name, what, "it holds a path separator");
  if (name == ".") Refuse(name, what, "it names a folder");
}

}  // namespace tabla
