/*
 * Reads settings from a JSON object and answers dotted keys such as "a.b" with typed values. Load
 * and FromJson build the tree; the getters share Find, which walks it one segment at a time, and
 * return the caller's default where the key is missing or null. A value of the wrong type throws a
 * SettingsError that names the origin, the key and the kind of value found. Set walks the same way
 * and creates missing levels. Global gives one shared instance, with no lock around it.
 */
#include "engine/storage/settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/base/files.h"

namespace engine {

using nlohmann::json;

namespace {

// Names the kind of a value and leaves out its content, so that error messages do not reveal a
// setting.
std::string_view Describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "an integer";
    case json::value_t::number_float:
      return "a decimal number";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    case json::value_t::binary:
      return "binary data";
    case json::value_t::discarded:
      break;
  }
  return "nothing";
}

// The segments of a dotted key; empty when the key is malformed ("", ".a", "a..b", "a.").
std::vector<std::string_view> SplitKey(std::string_view key) {
  // The parts are views into key, so key must outlive them; KeyThrough depends on this too.
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = key.find('.', start);
    // For "a.bc" the first round has start 0 and dot 1 and gives "a"; the second has start 2 and
    // no dot and takes the rest, "bc". After a trailing dot, start equals the size, which substr
    // allows, and the empty part marks the key as malformed.
    std::string_view part = key.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (part.empty()) return {};
    parts.push_back(part);
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Line and column (from 1) of the byte at `offset`.
std::pair<size_t, size_t> LineAndColumn(std::string_view text, size_t offset) {
  offset = std::min(offset, text.size());
  std::string_view before = text.substr(0, offset);
  size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
  size_t line_start = before.rfind('\n');
  size_t column = line_start == std::string_view::npos ? offset + 1 : offset - line_start;
  return {line, column};
}

// The parser's explanation without its prefix, its position and the text it last read (which may be
// part of a secret).
std::string_view ParseReason(std::string_view what) {
  size_t column = what.find("column ");
  size_t colon = what.find(": ", column == std::string_view::npos ? 0 : column);
  if (colon != std::string_view::npos) what.remove_prefix(colon + 2);
  return what.substr(0, what.find("; last read"));
}

// The key up to and including `part`, one of its segments.
std::string_view KeyThrough(std::string_view key, std::string_view part) {
  // part must point into key, as the length comes from subtracting pointers: for "a.b.c" and the
  // segment "b" it is 2 + 1 - 0 = 3, giving "a.b".
  return key.substr(0, static_cast<size_t>(part.data() + part.size() - key.data()));
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

Settings::Settings() : Settings("settings", json::object()) {}

Settings::Settings(std::string origin, json root) : origin_(std::move(origin)), root_(std::move(root)) {}

Settings Settings::Load(const std::filesystem::path& path) {
  // A missing file is no error: it gives empty settings whose origin still names the path.
  if (!files::Exists(path)) return Settings(path.string(), json::object());
  try {
    return FromJson(files::ReadText(path), path.string());
  } catch (const FileError& e) {
    // Rethrown as SettingsError, so a caller handles unreadable and malformed files alike.
    throw SettingsError(e.what());
  }
}

Settings Settings::FromJson(std::string_view text, std::string origin_name) {
  // The JSON parser would reject blank text, so an empty file is taken as empty settings first.
  if (IsBlank(text)) return Settings(std::move(origin_name), json::object());
  json root;
  try {
    root = json::parse(text, nullptr, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    // e.byte counts the bytes read, up to and including the one that broke the parse.
    auto [line, column] = LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1);
    throw SettingsError(fmt::format("{}: not valid JSON at line {}, column {}: {}", origin_name, line, column,
                                    ParseReason(e.what())));
  } catch (const json::exception& e) {
    // A number too large for any JSON number type, found while parsing.
    std::string_view what = e.what();
    if (size_t end = what.find("] "); end != std::string_view::npos) what.remove_prefix(end + 2);
    // The library's message can quote the input, so it is cut to 120 characters.
    throw SettingsError(fmt::format("{}: not valid JSON: {}", origin_name, what.substr(0, 120)));
  }
  if (!root.is_object())
    throw SettingsError(fmt::format("{}: must hold a JSON object, found {}", origin_name, Describe(root)));
  return Settings(std::move(origin_name), std::move(root));
}

const json* Settings::Find(std::string_view key) const {
  auto parts = SplitKey(key);
  if (parts.empty()) throw SettingsError(fmt::format("{}: \"{}\" is not a valid settings key", origin_, key));
  const json* node = &root_;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (!node->is_object()) {
      // A null on the way counts as missing, like a null at the end of the walk.
      if (node->is_null()) return nullptr;
      // The error names the segment that is in the way: with {"a": 5}, the key "a.b" reports "a".
      // The loaded root is an object, so i is at least 1 here.
      WrongType(KeyThrough(key, parts[i - 1]), "an object", *node);
    }
    auto it = node->find(parts[i]);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node->is_null() ? nullptr : node;
}

void Settings::WrongType(std::string_view key, std::string_view expected, const json& found,
                         std::string_view where) const {
  // This function does not return, and the getters count on it: the code after a call reads the
  // value as the right type.
  throw SettingsError(
      fmt::format("{}: \"{}\" must be {}, found {}{}", origin_, key, expected, Describe(found), where));
}

bool Settings::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

std::optional<json> Settings::GetJson(std::string_view key) const {
  const json* value = Find(key);
  if (!value) return std::nullopt;
  return *value;
}

std::string Settings::GetString(std::string_view key, std::string_view default_value) const {
  const json* value = Find(key);
  if (!value) return std::string(default_value);
  if (!value->is_string()) WrongType(key, "a string", *value);
  return value->get<std::string>();
}

std::int64_t Settings::GetInt(std::string_view key, std::int64_t default_value) const {
  const json* value = Find(key);
  if (!value) return default_value;
  // Tested first because is_number_integer is also true for unsigned values. Without the range
  // check, 9223372036854775808 would turn negative.
  if (value->is_number_unsigned()) {
    auto u = value->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw SettingsError(fmt::format("{}: \"{}\" is too large for a 64-bit integer", origin_, key));
    return static_cast<std::int64_t>(u);
  }
  // A number written with a decimal point is refused, even 3.0.
  if (!value->is_number_integer()) WrongType(key, "an integer", *value);
  return value->get<std::int64_t>();
}

double Settings::GetDouble(std::string_view key, double default_value) const {
  const json* value = Find(key);
  if (!value) return default_value;
  // Integers pass as well: 3 is returned as 3.0.
  if (!value->is_number()) WrongType(key, "a number", *value);
  return value->get<double>();
}

bool Settings::GetBool(std::string_view key, bool default_value) const {
  const json* value = Find(key);
  if (!value) return default_value;
  if (!value->is_boolean()) WrongType(key, "a boolean", *value);
  return value->get<bool>();
}

std::vector<std::string> Settings::GetStringList(std::string_view key,
                                                 std::vector<std::string> default_value) const {
  const json* value = Find(key);
  if (!value) return default_value;
  if (!value->is_array()) WrongType(key, "a list of strings", *value);
  std::vector<std::string> list;
  list.reserve(value->size());
  for (size_t i = 0; i < value->size(); ++i) {
    const json& item = (*value)[i];
    // Describes the offending item instead of the list, with its index counted from 0.
    if (!item.is_string()) WrongType(key, "a list of strings", item, fmt::format(" at index {}", i));
    list.push_back(item.get<std::string>());
  }
  return list;
}

void Settings::Set(std::string_view key, json value) {
  auto parts = SplitKey(key);
  if (parts.empty()) throw SettingsError(fmt::format("{}: \"{}\" is not a valid settings key", origin_, key));
  json* node = &root_;
  // Stops before the last segment, which is set or erased after the loop.
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    auto it = node->find(parts[i]);
    if (it == node->end() || it->is_null()) {
      // Removing a key must not leave new empty objects behind.
      if (value.is_null()) return;  // Nothing there to remove.
      // Creates the missing level: setting "a.b" to 1 in {} gives {"a": {"b": 1}}.
      node = &(*node)[std::string(parts[i])];
      *node = json::object();
      continue;
    }
    // An existing value that is not an object is reported, not overwritten.
    if (!it->is_object()) WrongType(KeyThrough(key, parts[i]), "an object", *it);
    node = &*it;
  }
  // Null means removal, in line with Find, which treats a stored null as absent.
  if (value.is_null()) {
    node->erase(std::string(parts.back()));
    return;
  }
  (*node)[std::string(parts.back())] = std::move(value);
}

Settings& Settings::Global() {
  static Settings global;
  return global;
}

void Settings::SetGlobal(Settings settings) {
  // Assigns into the same object, so a reference obtained from Global() earlier sees the new
  // settings.
  Global() = std::move(settings);
}

}  // namespace engine
