/*
 * Turns chunk names into paths the source holds and reads their bytes. Read relies on Find, which
 * strips the extension, checks the name and tries the patterns in order. Misses are reported from
 * Find alone, so a path that is found but does not load gives nullopt without a report here.
 */
#include "engine/lua/script_loader.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine::lua {
namespace {

constexpr std::string_view kExtension = ".lua";

std::string Expand(const std::string& pattern, std::string_view name) {
  std::string path;
  for (char c : pattern) {
    if (c == '?') {
      path.append(name);
    } else {
      path.push_back(c);
    }
  }
  return path;
}

// Removes one extension only: "a.lua.lua" becomes "a.lua".
std::string_view StripExtension(std::string_view name) {
  if (name.size() >= kExtension.size() && name.substr(name.size() - kExtension.size()) == kExtension) {
    name.remove_suffix(kExtension.size());
  }
  return name;
}

}  // namespace

void ScriptLoader::AddSearchFolder(std::string_view folder) {
  std::string pattern(folder);
  std::replace(pattern.begin(), pattern.end(), '\\', '/');
  if (pattern.empty() || pattern.back() != '/') pattern.push_back('/');
  pattern += "?.lua";
  if (std::find(patterns_.begin(), patterns_.end(), pattern) == patterns_.end()) {
    patterns_.push_back(std::move(pattern));
  }
}

// The name must not be empty, as front() needs a character; Find checks this first. Both slashes
// split segments, so "a\..\b" is refused while "a..b" passes.
bool ScriptLoader::IsSafeName(std::string_view name) {
  if (name.find('\0') != std::string_view::npos || name.front() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::string> ScriptLoader::Find(std::string_view name) const {
  if (name.empty()) return std::nullopt;
  name = StripExtension(name);
  // The name ".lua" is empty once stripped, hence the second test; unlike an empty argument, it is
  // reported as a miss.
  if (!name.empty() && IsSafeName(name) && source_) {
    for (const auto& pattern : patterns_) {
      std::string path = Expand(pattern, name);
      if (source_->Contains(path)) return path;
    }
  }
  ReportMiss(name);
  return std::nullopt;
}

std::optional<ScriptLoader::Chunk> ScriptLoader::Read(std::string_view name) const {
  auto path = Find(name);
  if (!path) return std::nullopt;
  auto bytes = source_->Load(*path);
  if (!bytes) return std::nullopt;
  return Chunk{std::move(*path), std::move(*bytes)};
}

std::string ScriptLoader::ModulePath(std::string_view module) {
  std::string path(module);
  std::replace(path.begin(), path.end(), '.', '/');
  return path;
}

// Lists a path for each pattern even when the name was refused or no source is set, so a listed
// path was not necessarily looked up.
void ScriptLoader::ReportMiss(std::string_view name) const {
  std::string text = "Lua Miss!" + std::string(name) + ">>";
  for (const auto& pattern : patterns_) text += "|" + Expand(pattern, name);
  Log::Error(text);
  if (on_miss_) on_miss_(text);
}

}  // namespace engine::lua
