// Texts the Java side sends: the one rule for JSON objects of texts, with what it accepts written
// back as a native event and read again by nlohmann (the pairs must come back exactly), and the
// deep-link check (what it accepts holds no control character).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/device/link_text.h"
#include "platform/native/text_object.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string reason;
  if (engine::IsAcceptableDeepLink(text, &reason)) {
    for (unsigned char c : text)
      if (c < 0x20 || c == 0x7F) std::abort();
  }
  tabla::TextObject object;
  try {
    object = tabla::ParseTextObject(text);
  } catch (const tabla::TextObjectError&) {
    return 0;
  }
  tabla::NativeEventArgs map;
  for (const auto& [key, value] : object.pairs) map.emplace_back(key, value);
  const nlohmann::ordered_json back = nlohmann::ordered_json::parse(tabla::WriteEventMap(map));
  if (!back.is_object() || back.size() != object.pairs.size()) std::abort();
  size_t i = 0;
  for (auto it = back.begin(); it != back.end(); ++it, ++i)
    if (it.key() != object.pairs[i].first || it.value() != object.pairs[i].second) std::abort();
  return 0;
}
