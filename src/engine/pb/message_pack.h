// pb.pack and pb.unpack: a message's fields as a list of values, in field-number order.
//
// pb.pack(type, [buffer,] v1, v2, ...) encodes v1 as the field with the lowest number, v2 as the next,
// and so on (nil leaves a field out); with a buffer it appends to it and returns it. pb.unpack(type,
// bytes) decodes and returns the fields' values in the same order; an absent field gives its default
// when the options give defaults (a message, repeated or map field then gives its element's empty
// message), else nil. The top type's hooks do not run; those of the types inside do.
#pragma once

#include <lua.hpp>

namespace engine::pb {

int PackBody(lua_State* L);
int UnpackBody(lua_State* L);

}  // namespace engine::pb
