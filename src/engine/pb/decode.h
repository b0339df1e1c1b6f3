// Reads the protocol-buffer bytes of a message type into a Lua table.
//
// Decoding merges into the table on top of the stack the way protobuf merges messages: a singular field
// overwrites, a repeated field appends, a map entry sets its key, a nested message merges into the
// table already there. Reading a member of a oneof clears the other members (the last one read wins).
// Repeated numeric fields are read packed or not, whatever the schema says; unknown fields are skipped.
// Tables are written raw. Malformed bytes raise a Lua error naming the innermost type; so does nesting
// deeper than kMaxDepth. With options.decode_defaults, every decoded message table is then filled from
// its type's defaults table where it has no value.
#pragma once

#include <lua.hpp>
#include <string_view>

#include "engine/pb/layout.h"
#include "engine/pb/state.h"

namespace engine::pb {

// Decodes under the state's options into the table on top of the stack.
void Decode(lua_State* L, State* state, const MessageLayout& type, std::string_view bytes);

}  // namespace engine::pb
