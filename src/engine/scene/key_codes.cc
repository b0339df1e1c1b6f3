/*
 * Maps key names to numbers and back through one table, built on first use from a list of named
 * keys plus generated runs for characters, keypad digits, function keys and mouse buttons. Lookups
 * by name hash, while lookups by number scan the table. An unknown name gives 0, the same number
 * as "none", so the result alone can't tell the two apart.
 */
#include "engine/scene/key_codes.h"

#include <string>
#include <unordered_map>

namespace engine {
namespace {

using Table = std::unordered_map<std::string, int>;

void AddNamed(Table& t) {
  const std::pair<const char*, int> named[] = {
      {"none", 0},           {"backspace", 8},     {"tab", 9},          {"clear", 12},
      {"return", 13},        {"pause", 19},        {"escape", 27},      {"space", 32},
      {"delete", 127},       {"[.]", 266},         {"[/]", 267},        {"[*]", 268},
      {"[-]", 269},          {"[+]", 270},         {"enter", 271},      {"equals", 272},
      {"up", 273},           {"down", 274},        {"right", 275},      {"left", 276},
      {"insert", 277},       {"home", 278},        {"end", 279},        {"page up", 280},
      {"page down", 281},    {"numlock", 300},     {"caps lock", 301},  {"scroll lock", 302},
      {"right shift", 303},  {"left shift", 304},  {"right ctrl", 305}, {"left ctrl", 306},
      {"right alt", 307},    {"left alt", 308},    {"right cmd", 309},  {"left cmd", 310},
      {"left super", 311},   {"right super", 312}, {"alt gr", 313},     {"help", 315},
      {"print screen", 316}, {"sys req", 317},     {"break", 318},      {"menu", 319},
  };
  for (const auto& [name, code] : named) t.emplace(name, code);
}

Table Build() {
  Table t;
  AddNamed(t);
  // Printable ASCII keys other than the blank and the capitals are named by their character.
  for (int c = 33; c < 127; ++c) {
    if (c >= 'A' && c <= 'Z') continue;
    // The code is the character's own value: "a" gives 97.
    t.emplace(std::string(1, static_cast<char>(c)), c);
  }
  // "[0]" gives 256 and "[9]" 265, just below "[.]" at 266 in the named list.
  for (int d = 0; d <= 9; ++d) t.emplace("[" + std::to_string(d) + "]", 256 + d);
  // Counting starts at 1, so the base is 281: "f1" gives 282 and "f15" 296.
  for (int f = 1; f <= 15; ++f) t.emplace("f" + std::to_string(f), 281 + f);
  for (int m = 0; m <= 6; ++m) t.emplace("mouse " + std::to_string(m), 323 + m);
  return t;
}

const Table& KeyTable() {
  // Built once on the first call; later calls share it, and its initialization is thread-safe.
  static const Table table = Build();
  return table;
}

}  // namespace

int KeyCodeNumber(std::string_view name) {
  const Table& table = KeyTable();
  auto it = table.find(std::string(name));
  return it == table.end() ? 0 : it->second;
}

std::string KeyCodeName(int code) {
  if (code == 0) return "none";
  // Several names may share a code in principle; the table has one per code, so any match serves.
  for (const auto& [name, value] : KeyTable())
    if (value == code) return name;
  return "none";
}

}  // namespace engine
