/*
 * Turns a switch name into a change of one Options field by scanning a constant table that pairs
 * names with small functions. Several names write the same field, so the one set last wins, and an
 * unknown name leaves the options as they were.
 */
#include "engine/pb/options.h"

namespace engine::pb {

bool Options::Set(std::string_view name) {
  struct Switch {
    std::string_view name;
    void (*apply)(Options&);
  };
  // The lambdas capture nothing, so they convert to plain function pointers and the table can be
  // constexpr. A new switch needs only a row here.
  static constexpr Switch kSwitches[] = {
      {"enum_as_name", [](Options& o) { o.enum_as = EnumAs::kName; }},
      {"enum_as_value", [](Options& o) { o.enum_as = EnumAs::kValue; }},
      {"int64_as_number", [](Options& o) { o.int64_as = Int64As::kNumber; }},
      {"int64_as_string", [](Options& o) { o.int64_as = Int64As::kString; }},
      {"int64_as_hexstring", [](Options& o) { o.int64_as = Int64As::kHexString; }},
      {"auto_default_values", [](Options& o) { o.defaults = Defaults::kAuto; }},
      {"no_default_values", [](Options& o) { o.defaults = Defaults::kNone; }},
      {"use_default_values", [](Options& o) { o.defaults = Defaults::kValues; }},
      {"use_default_metatable", [](Options& o) { o.defaults = Defaults::kMetatable; }},
      {"decode_default_array", [](Options& o) { o.decode_default_array = true; }},
      {"no_decode_default_array", [](Options& o) { o.decode_default_array = false; }},
      {"decode_default_message", [](Options& o) { o.decode_default_message = true; }},
      {"no_decode_default_message", [](Options& o) { o.decode_default_message = false; }},
      {"encode_default_values", [](Options& o) { o.encode_default_values = true; }},
      {"no_encode_default_values", [](Options& o) { o.encode_default_values = false; }},
      {"encode_order", [](Options& o) { o.encode_order = true; }},
      {"no_encode_order", [](Options& o) { o.encode_order = false; }},
      {"enable_hooks", [](Options& o) { o.hooks = true; }},
      {"disable_hooks", [](Options& o) { o.hooks = false; }},
      {"enable_enchooks", [](Options& o) { o.encode_hooks = true; }},
      {"disable_enchooks", [](Options& o) { o.encode_hooks = false; }},
  };
  // Names match exactly, case included. Setting "int64_as_string" and then "int64_as_number" ends
  // with kNumber.
  for (const Switch& s : kSwitches) {
    if (s.name == name) {
      s.apply(*this);
      return true;
    }
  }
  return false;
}

}  // namespace engine::pb
