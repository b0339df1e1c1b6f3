// Writes a Lua table as the protocol-buffer bytes of a message type.
//
// Fields go out in number order; keys the type does not have are ignored and a nil field is left out.
// Tables are read raw (no metamethod runs). Proto3 fields without presence holding their zero value are
// left out unless options.encode_defaults is set. A value of the wrong kind raises a Lua error naming
// the field and the type, and so do tables nested deeper than kMaxDepth (a table holding itself).
#pragma once

#include <lua.hpp>
#include <string>

#include "engine/pb/layout.h"
#include "engine/pb/state.h"

namespace engine::pb {

// Appends the encoding of the table at `index` as a `type` message to *out, under the state's options.
void Encode(lua_State* L, int index, State* state, const MessageLayout& type, std::string* out);

}  // namespace engine::pb
