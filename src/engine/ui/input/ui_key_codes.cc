/*
 * Translates between key names and key codes in both directions. One table holds the named keys,
 * while single letters, digits and the function keys are computed from their characters, and both
 * functions must keep the same ranges for a name to survive the round trip.
 */
#include "engine/ui/input/ui_key_codes.h"

#include <map>

namespace engine::ui {
namespace {

const std::map<std::string, int, std::less<>>& Named() {
  // Codes must stay unique, since KeyNameOf returns the first entry with a matching value.
  // std::less<> lets find take a string_view without building a string.
  static const std::map<std::string, int, std::less<>> names = {
      {"backspace", 8}, {"tab", 9}, {"clear", 12}, {"return", 13}, {"pause", 19}, {"escape", 27},
      {"space", 32}, {"delete", 127}, {"up", 273}, {"down", 274}, {"right", 275}, {"left", 276},
      {"insert", 277}, {"home", 278}, {"end", 279}, {"page up", 280}, {"page down", 281},
      {"enter", 271}, {"left shift", 304}, {"right shift", 303}, {"left ctrl", 306}, {"right ctrl", 305},
  };
  return names;
}

}  // namespace

int KeyCodeOf(std::string_view name) {
  auto& names = Named();
  if (auto it = names.find(name); it != names.end()) return it->second;
  // Lower case only: "a" gives 97, but "A" falls through to 0.
  if (name.size() == 1) {
    char c = name[0];
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
  }
  // A lone "f" has already returned as a letter. "f5" gives 281 + 5 = 286, while "f16" and "fx"
  // give 0.
  if (name.size() >= 2 && name[0] == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 15) return 281 + n;
  }
  return 0;
}

std::string KeyNameOf(int code) {
  for (auto& [name, value] : Named())
    if (value == code) return name;
  if ((code >= 'a' && code <= 'z') || (code >= '0' && code <= '9')) return std::string(1, static_cast<char>(code));
  if (code >= 282 && code <= 296) return "f" + std::to_string(code - 281);
  return "none";
}

}  // namespace engine::ui
