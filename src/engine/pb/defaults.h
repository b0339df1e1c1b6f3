// The defaults tables: for each message type, a Lua table from field names to default values, which
// pb.defaults returns, decoding with "use_default_values" copies from and "use_default_metatable" sets
// as the metatable (its __index is itself).
//
// A generated table holds, for a proto3 type, every scalar field without presence at its zero value and,
// for a proto2 type, every field with a default written in the schema; values follow the options. It is
// made on first use and remade after a change of the schema or the options. A script may set its own.
#pragma once

#include <lua.hpp>
#include <string_view>

#include "engine/pb/schema.h"
#include "engine/pb/state.h"

namespace engine::pb {

// Pushes the type's table: the script's own, or the generated one.
void PushDefaults(const Context& ctx, const Type& type);
// Pushes the default of a singular scalar field (the schema's, or the type's zero), or nil.
void PushFieldDefault(const Context& ctx, const Slot& slot);
// Makes the table at `index` the own table of `name` (nil drops it); pushes the previous own table or nil.
void ReplaceOwnDefaults(const Context& ctx, std::string_view name, int index);
// Pushes the own table of `name` ("*map", "*arr"), or nil.
void PushOwnDefaults(const Context& ctx, std::string_view name);

}  // namespace engine::pb
