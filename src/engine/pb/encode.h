// Writes a Lua table as the protocol-buffer bytes of a message type.
//
// Fields go out in number order; keys the type does not have are ignored and a nil field is left out.
// Tables are read raw (no metamethod runs). Proto3 fields without presence holding their zero value are
// left out unless "encode_default_values" is set. With "enable_enchooks", a type's encode hook is called
// with each value of that type and what it returns (when not nil) is written instead. A value of the
// wrong kind throws Error naming the field, and so do tables nested deeper than kMaxDepth.
#pragma once

#include <lua.hpp>
#include <string>

#include "engine/pb/schema.h"
#include "engine/pb/state.h"

namespace engine::pb {

// Appends the encoding of the table at `index` as a `type` message to *out. The top-level hook runs when
// `hook_top` is set.
void Encode(const Context& ctx, int index, const Type& type, std::string* out, bool hook_top = true);

// Appends one value of a field (its tag included), for pb.pack. Throws Error with the field named.
void EncodeField(const Context& ctx, const Slot& slot, int index, std::string* out);

// Throws the error for a field whose message or enum type is not loaded.
[[noreturn]] void FailUnknownType(const Slot& slot);

}  // namespace engine::pb
