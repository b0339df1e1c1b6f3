#include "engine/pb/options.h"

namespace engine::pb {

bool Options::Set(std::string_view name) {
  if (name == "enum_as_name") {
    enum_as = EnumAs::kName;
  } else if (name == "enum_as_value") {
    enum_as = EnumAs::kValue;
  } else if (name == "int64_as_number") {
    int64_as = Int64As::kNumber;
  } else if (name == "int64_as_string") {
    int64_as = Int64As::kString;
  } else if (name == "int64_as_hexstring") {
    int64_as = Int64As::kHexString;
  } else if (name == "use_default_values") {
    decode_defaults = true;
  } else if (name == "no_default_values") {
    decode_defaults = false;
  } else if (name == "encode_default_values") {
    encode_defaults = true;
  } else if (name == "no_encode_default_values") {
    encode_defaults = false;
  } else {
    return false;
  }
  return true;
}

}  // namespace engine::pb
