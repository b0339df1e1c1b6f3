/*
 * XORs bytes with a key stream made from three byte tables. Run takes the positions of one side by
 * reference and leaves them advanced, so a stream may be passed in pieces as long as the pieces
 * keep their order. ChangeGEAR swaps the tables but leaves both sides' positions alone.
 */
#include "core/utilities/enigma.h"

#include <algorithm>

#include "core/base/logger.h"

namespace tabla::Velmora {
namespace {

// Two sets of three gears of 7, 11 and 13 and of 5, 17 and 19 bytes.
constexpr std::string_view kFirst[3] = {
    "\x5A\xC3\x17\x8E\x21\xF4\x6B",
    "\x93\x0D\xB6\x4F\xE8\x72\x1C\xA5\x39\xD0\x64",
    "\x2E\xF1\x88\x47\xBC\x15\x6A\xD3\x09\x9E\x7C\x31\xE6",
};
// The length of each view runs to the first zero byte, so a zero inside a table would cut that
// gear short.
constexpr std::string_view kSecond[3] = {
    "\xA7\x3C\xE1\x58\x96",
    "\x4D\xB2\x0F\xC8\x63\x9A\x27\xF5\x11\x8C\x5E\xD4\x36\xAB\x70\xE9\x02",
    "\xBF\x44\x1A\xD7\x6E\x83\x29\xF0\x55\xCA\x0B\x98\x3D\xE2\x76\x1F\xA4\x4B\xC1",
};

}  // namespace

Enigma& Enigma::getInstance() {
  static Enigma instance;
  return instance;
}

Enigma::Enigma() {
  ChangeGEAR(false);
}

void Enigma::ChangeGEAR(bool isMono) {
  const std::string_view* set = isMono ? kSecond : kFirst;
  for (size_t i = 0; i < 3; ++i) gears_[i] = set[i];
}

// One index serves all three gears, so the shortest sets the limit: 0 to 6 with the first set, 0
// to 4 with the second.
size_t Enigma::ShortestGear() const {
  return std::min({gears_[0].size(), gears_[1].size(), gears_[2].size()});
}

std::string Enigma::Run(std::string_view source, Positions& at) const {
  std::string out(source.size(), '\0');
  for (size_t i = 0; i < source.size(); ++i) {
    out[i] = static_cast<char>(source[i] ^ gears_[0][at[0] % gears_[0].size()] ^
                               gears_[1][at[1] % gears_[1].size()] ^ gears_[2][at[2] % gears_[2].size()]);
    // With the first set the third gear wraps after 13 bytes, the second after 143 and the first
    // after 1001, when the key stream repeats.
    if (++at[2] < gears_[2].size()) continue;
    at[2] = 0;
    if (++at[1] < gears_[1].size()) continue;
    at[1] = 0;
    if (++at[0] >= gears_[0].size()) at[0] = 0;
  }
  return out;
}

void Enigma::SetIndex(Positions& at, int index) const {
  if (index < 0 || static_cast<size_t>(index) >= ShortestGear()) {
    Logger::Error("Index is out of range. Index=" + std::to_string(index));
    return;
  }
  at = {static_cast<size_t>(index), static_cast<size_t>(index), static_cast<size_t>(index)};
}

}  // namespace tabla::Velmora
