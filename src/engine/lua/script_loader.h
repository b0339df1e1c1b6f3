// ScriptLoader: finds and reads script chunks in a ScriptSource.
//
// The search list holds patterns such as "Assets/Scripts_lua/?.lua", one per folder, in the order the
// folders were added (a folder has "\" turned into "/" and a "/" added; a pattern already present is
// not added twice). Find(name): an empty name finds nothing; a name ending in ".lua" loses it; each
// pattern in turn has "?" replaced by the name, and the first path the source contains wins. When none
// does, "Lua Miss!<name>>>|<path1>|<path2>..." is logged as an error and passed to the miss handler.
// Names holding a NUL byte, a ".." segment or a leading "/" find nothing: a name never reaches outside
// the search folders.
//
// `require` turns the dots of a module name into "/" before searching; a chunk run by file name
// ("Main.lua") is searched as given.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/script_source.h"

namespace engine::lua {

class ScriptLoader {
 public:
  using MissHandler = std::function<void(const std::string& text)>;

  void SetSource(std::shared_ptr<ScriptSource> source) { source_ = std::move(source); }
  void AddSearchFolder(std::string_view folder);
  const std::vector<std::string>& patterns() const { return patterns_; }
  // Called after the "Lua Miss!" log (the host sends it as a crash report).
  void SetMissHandler(MissHandler handler) { on_miss_ = std::move(handler); }

  // The asset path of chunk `name`, or nullopt.
  std::optional<std::string> Find(std::string_view name) const;
  // The path and bytes of chunk `name`; nullopt when it is not found or does not load.
  struct Chunk {
    std::string path;
    std::string bytes;
  };
  std::optional<Chunk> Read(std::string_view name) const;

  // The module name as `require` searches it: "game.util" gives "game/util".
  static std::string ModulePath(std::string_view module);

 private:
  static bool IsSafeName(std::string_view name);
  void ReportMiss(std::string_view name) const;

  std::shared_ptr<ScriptSource> source_;
  std::vector<std::string> patterns_;
  MissHandler on_miss_;
};

}  // namespace engine::lua
