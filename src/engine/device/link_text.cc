/*
 * Decodes UTF-8 one sequence at a time and uses that to vet deep links. IsAcceptableDeepLink tests
 * from the cheapest rule on: empty, byte length, encoding and control characters, then the scheme;
 * the first rule broken gives the reason.
 */
#include "engine/device/link_text.h"

#include <fmt/format.h>

#include <cctype>

namespace engine {
namespace {

bool ValidUtf8(std::string_view s, std::string* reason) {
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    const size_t n = DecodeUtf8(s, i, &cp);
    if (n == 0) {
      *reason = "it is not valid UTF-8";
      return false;
    }
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      *reason = "it holds a control character";
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

size_t DecodeUtf8(std::string_view text, size_t i, uint32_t* cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits give the length. For C3 A9, C3 >> 5 is 6, so n is 2; the mask 0x1F
  // leaves 3, and (3 << 6) | 0x29 is U+00E9.
  const size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  uint32_t value = n == 1 ? c : c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const unsigned char t = static_cast<unsigned char>(text[i + k]);
    if ((t >> 6) != 2) return 0;
    value = (value << 6) | (t & 0x3F);
  }
  static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin, indexed by length, refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two
  // bytes must reach.
  if (value < kMin[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *cp = value;
  return n;
}

bool IsAcceptableDeepLink(std::string_view url, std::string* reason) {
  if (url.empty()) {
    *reason = "it is empty";
    return false;
  }
  if (url.size() > 8192) {
    *reason = fmt::format("it is {} bytes long (at most 8192)", url.size());
    return false;
  }
  if (!ValidUtf8(url, reason)) return false;
  size_t colon = url.find(':');
  bool scheme =
      colon != std::string_view::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(url[0]));
  for (size_t i = 1; scheme && i < colon; ++i) {
    char c = url[i];
    scheme = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
  }
  if (!scheme) {
    *reason = "it does not start with a URI scheme";
    return false;
  }
  return true;
}

}  // namespace engine
