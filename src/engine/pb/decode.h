// Reads the protocol-buffer bytes of a message type into a Lua table.
//
// Decoding merges into the table on top of the stack the way protobuf merges messages: a singular field
// overwrites, a repeated field appends, a map entry sets its key, a nested message merges into the
// table already there. Reading a member of a oneof clears the other members and sets the oneof's name
// to the member's. Repeated numeric fields are read packed or not, whatever the schema says; unknown
// fields and fields of types removed by pb.clear are skipped. Tables are written raw.
//
// Malformed bytes throw Error with the 1-based offset of the fault; so does nesting deeper than
// kMaxDepth. Absent fields are filled as the options say (see DecodeDefaults). With "enable_hooks", the
// hook of a message or enum type replaces each decoded value of that type with what it returns (when
// not nil).
#pragma once

#include <lua.hpp>
#include <string_view>

#include "engine/pb/schema.h"
#include "engine/pb/state.h"

namespace engine::pb {

// Decodes into the table on top of the stack; `fill_top` fills the top table's absent fields as well.
void Decode(const Context& ctx, const Type& type, std::string_view bytes, bool fill_top = true);
// Replaces the value on top of the stack with what the decode hook of `type` returns, when there is one.
void ApplyDecodeHook(const Context& ctx, const Type& type);
// Fills the absent fields of the table at `table` (a message of `type`) as the options say.
void DecodeDefaults(const Context& ctx, const Type& type, int table);
// Whether the options give absent scalar fields of `type` their defaults.
bool FillsScalars(const Options& options, const Type& type);

}  // namespace engine::pb
