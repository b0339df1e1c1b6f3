// ScriptMap: a map the host hands to the scripts (the label texts of a template, the label sections
// of a language, the arguments of an HTTP request), as a userdata of the bound class "ScriptMap":
//
//   map[key]                 the value, nil when absent (keys that name a member below read the member)
//   map.Count                the number of entries
//   map:ContainsKey(key)     true or false
//   map:TryGetValue(key)     found, value (nil when not found)
//   map.Keys, map.Values     lists (new tables) in the map's order
//   map:ToTable()            a new table of the entries, for pairs
//
// Keys are texts; values are texts or maps. The entries keep the order in which they were added.
// Scripts only read it: the host's own map is copied into it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/script_value.h"

namespace tabla {

class ScriptMap {
 public:
  using Entry = std::pair<std::string, ScriptValue>;

  // A map of texts from any range of (key, text) pairs; a key seen again keeps its first value.
  template <class Range>
  static std::shared_ptr<ScriptMap> OfTexts(const Range& pairs) {
    auto map = std::make_shared<ScriptMap>();
    for (const auto& [key, text] : pairs) map->Add(std::string(key), ScriptValue(std::string(text)));
    return map;
  }

  // Adds an entry; a key that is already present keeps its value.
  void Add(std::string key, ScriptValue value);

  int Count() const { return static_cast<int>(entries_.size()); }
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  // The value of `key`, or null.
  const ScriptValue* Find(std::string_view key) const;
  const std::vector<Entry>& entries() const { return entries_; }

  std::vector<std::string> Keys() const;
  std::vector<ScriptValue> Values() const;
  std::map<std::string, ScriptValue> ToTable() const;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> index_;
};

// Binds the class "ScriptMap" (again is harmless).
void BindScriptMap(engine::lua::State& state);

}  // namespace tabla
