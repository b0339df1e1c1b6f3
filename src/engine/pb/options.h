// The switches scripts set with pb.option(name), one set per pb state.
#pragma once

#include <string_view>

namespace engine::pb {

struct Options {
  enum class EnumAs { kName, kValue };
  enum class Int64As { kNumber, kString, kHexString };
  // Which absent fields a decoded table gets: proto3 scalars (auto), none, every default of the type's
  // defaults table copied in, or that table as the metatable.
  enum class Defaults { kAuto, kNone, kValues, kMetatable };

  EnumAs enum_as = EnumAs::kName;
  Int64As int64_as = Int64As::kNumber;
  Defaults defaults = Defaults::kAuto;
  bool decode_default_array = false;    // absent repeated and map fields decode as empty tables
  bool decode_default_message = false;  // absent message fields decode as their empty message
  bool encode_default_values = false;   // proto3 fields holding their zero value are written too
  bool encode_order = false;            // accepted; fields always go out in number order
  bool hooks = false;                   // pb.hook functions run while decoding
  bool encode_hooks = false;            // pb.encode_hook functions run while encoding

  // Applies the switch called `name`; false when there is no such switch.
  bool Set(std::string_view name);
};

}  // namespace engine::pb
