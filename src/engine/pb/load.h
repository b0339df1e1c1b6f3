// pb.load's work on bytes from anywhere (a string, a file, memory from pb.unsafe): true and the offset
// past the set, or false and the 1-based offset of malformed bytes or the text of an unusable definition.
#pragma once

#include <lua.hpp>
#include <string_view>

namespace engine::pb {

int LoadBytes(lua_State* L, std::string_view bytes);

}  // namespace engine::pb
