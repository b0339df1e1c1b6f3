// LuaConst: the script search folders, in the order the Lua host adds them, and two values the host
// keeps for the scripts' configuration but does not use.
#pragma once

#include <string>

namespace tabla {

class LuaConst {
 public:
  static inline std::string gameLuaDir = "Assets/Scripts_lua";
  // The binding layer's own script folder inside the content.
  static inline std::string toluaDir = "Assets/Binding/Lua";
  static inline std::string slotsDir = "Assets/Slots";
  static inline std::string sabongDir = "Assets/SaBong/Scripts_lua";
  static inline std::string osDir = "Android";
  static inline bool openLuaSocket = true;
};

}  // namespace tabla
