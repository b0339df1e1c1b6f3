// ScriptSource: where the script loader takes every chunk from (the host's asset package). Paths are
// asset paths such as "Assets/Scripts_lua/Main.lua".
#pragma once

#include <optional>
#include <string>

namespace engine::lua {

class ScriptSource {
 public:
  virtual ~ScriptSource() = default;
  // The source lists an asset at `path`.
  virtual bool Contains(const std::string& path) = 0;
  // The bytes of the text asset at `path`; nullopt when it is missing, fails to load or is not text.
  virtual std::optional<std::string> Load(const std::string& path) = 0;
};

}  // namespace engine::lua
