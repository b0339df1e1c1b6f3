// The one rule for every "JSON object of texts" the platform reads, and the writer of native event
// maps.
//
// ParseTextObject: strings stay as they are, numbers become their literal text ("9.990" stays
// "9.990"), booleans "true" or "false", a null value leaves its key out, a nested object or list is
// an error, and a top-level null is a null object. A later duplicate key replaces the earlier value
// in place. Anything else (not JSON, not an object) throws TextObjectError saying where and why,
// never quoting the text.
//
// WriteEventMap: the map as compact JSON in insertion order; single-precision numbers as the
// shortest text that reads back as the same float ("121.5", "0.1").
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/links/platform_links.h"

namespace tabla {

class TextObjectError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

struct TextObject {
  bool is_null = false;
  std::vector<std::pair<std::string, std::string>> pairs;

  // Null when absent.
  const std::string* Find(std::string_view key) const;
};

TextObject ParseTextObject(std::string_view json);

std::string WriteEventMap(const NativeEventArgs& map);
// One value as WriteEventMap writes it.
std::string WriteEventValue(const NativeEventValue& value);
// The shortest text that reads back as the same float: 121 gives "121", 0.1f gives "0.1".
std::string FloatJsonText(float value);

}  // namespace tabla
