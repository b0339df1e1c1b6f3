// The format strings of pb's low-level writers and readers (buffer.pack, slice.unpack), one character
// per value:
//
//   v varint   d fixed32   q fixed64   s bytes with a length   c bytes as they are (unpack: a count)
//   b bool   f float   F double   i int32   j sint32   u uint32   x fixed32   y sfixed32
//   I int64  J sint64  U uint64   X fixed64  Y sfixed64   t string (as s)
//   pack only:   ( ... ) a length-delimited run   # the length of what follows the given offset
//   unpack only: @ the position   * seek to the given position   + move by the given amount
//
// Integers wrap to the width of the format, as the wire does. Values are checked: a wrong value or a
// read past the end throws Error naming the offset.
#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>

#include "engine/pb/bytes.h"
#include "engine/pb/options.h"

namespace engine::pb {

// Appends the values from Lua argument `arg` on to *out; returns the next unused argument.
int PackFormat(lua_State* L, std::string_view format, int arg, std::string* out);
// Reads values from the slice's current level, pushing each; returns how many were pushed.
int UnpackFormat(lua_State* L, std::string_view format, int arg, Slice* slice, const Options& options);

}  // namespace engine::pb
