// The switches scripts set with pb.option(name), one set per Lua state.
#pragma once

#include <string_view>

namespace engine::pb {

struct Options {
  enum class EnumAs { kName, kValue };
  enum class Int64As { kNumber, kString, kHexString };

  EnumAs enum_as = EnumAs::kName;       // decoded enum values: names (numbers when unnamed) or numbers
  Int64As int64_as = Int64As::kNumber;  // decoded 64-bit integers; numbers past 2^53 become strings
  bool decode_defaults = false;         // decoded tables get defaults for absent fields
  bool encode_defaults = false;         // proto3 fields holding their zero value are written too

  // Applies the switch called `name`; false when there is no such switch.
  bool Set(std::string_view name);
};

}  // namespace engine::pb
