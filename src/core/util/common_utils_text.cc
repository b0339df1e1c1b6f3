// CommonUtils: the text helpers (versions, speeds, MD5, URL escaping, key codes).
#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "core/base/md5.h"
#include "core/util/common_utils.h"
#include "engine/scene/key_codes.h"

namespace tabla {
namespace {

std::vector<std::string_view> SplitDots(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// A 32-bit integer with optional surrounding blanks and sign, as the platform's integer parse
// takes it.
std::int32_t ParseInt32(std::string_view piece) {
  std::string_view s = piece;
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size())
    throw std::invalid_argument(fmt::format("version piece \"{}\" is not a 32-bit integer", piece));
  return value;
}

// Length of a well-formed UTF-8 sequence starting at text[i], or 0.
size_t Utf8Length(std::string_view text, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
             : lead >= 0xE0 && lead <= 0xEF ? 3
             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                            : 0;
  if (n == 0 || i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

bool EscapedAsHex(unsigned char c) {
  static constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";
  return c < 32 || c > 126 || kReserved.find(static_cast<char>(c)) != std::string_view::npos;
}

std::int32_t ClampToInt(double value) {
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

}  // namespace

int CommonUtils::GetKeyCodeNum(std::string_view key) {
  return engine::KeyCodeNumber(key);
}

std::string CommonUtils::TransformNetSpeedStr(float distance, float time) {
  if (!(time > 0)) return "0B/s";
  float speed = distance / time;
  if (!std::isfinite(speed)) return "0B/s";
  if (speed > 1) {
    float cut = std::trunc(speed * 10.0f) / 10.0f;
    return fmt::format("{}MB/s", cut);
  }
  if (speed > 0.001f) return fmt::format("{}KB/s", ClampToInt(speed * 1024.0f));
  return fmt::format("{}B/s", ClampToInt(static_cast<double>(speed) * 1024.0 * 1024.0));
}

int CommonUtils::CompareVersion(std::string_view versionA, std::string_view versionB) {
  std::vector<std::string_view> a = SplitDots(versionA);
  std::vector<std::string_view> b = SplitDots(versionB);
  size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    std::int32_t x = ParseInt32(i < a.size() ? a[i] : "0");
    std::int32_t y = ParseInt32(i < b.size() ? b[i] : "0");
    if (x > y) return 1;
    if (x < y) return -1;
  }
  return 0;
}

std::string CommonUtils::CreateMD5Hash(std::string_view input) {
  std::string ascii;
  ascii.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    if (static_cast<unsigned char>(input[i]) < 0x80) {
      ascii += input[i++];
      continue;
    }
    size_t n = Utf8Length(input, i);
    ascii += '?';
    i += n ? n : 1;
  }
  return Md5Hex(ascii, HexCase::Upper);
}

std::string CommonUtils::EscapeURL(std::string_view url) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (EscapedAsHex(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0f];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace tabla
