// Texts of the device: UTF-8 as deep links and the platform's JSON carry it, and the deep links the
// host accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The length of the well-formed UTF-8 sequence at text[i] (1 to 4) and its code point in *cp; 0 for
// a byte that starts none (a stray continuation byte, a truncated, overlong or surrogate sequence,
// a code point above U+10FFFF).
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t* cp);

// A deep link the host accepts: valid UTF-8 without control characters, at most 8 KiB, starting
// with a URI scheme ("tabla:", "https:"). Otherwise false, with the reason.
bool IsAcceptableDeepLink(std::string_view url, std::string* reason);

}  // namespace engine
