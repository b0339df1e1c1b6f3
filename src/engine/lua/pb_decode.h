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

#include "engine/lua/pb_defaults.h"
#include "engine/lua/pb_layout.h"
#include "engine/lua/pb_options.h"
#include "engine/lua/pb_schema.h"

namespace engine::pb {

void Decode(lua_State* L, Schema* schema, const Options& options, Defaults* defaults,
            const MessageLayout& type, std::string_view bytes);

}  // namespace engine::pb
