/*
 * Keeps the entries in a vector for their order and a hash index from key to vector position for
 * lookup. Add writes both, so they stay in step. The binding gives Lua read access and hands out
 * copies of the values.
 */
#include "core/base/script_map.h"

#include <tuple>

namespace tabla {

void ScriptMap::Add(std::string key, ScriptValue value) {
  if (index_.count(key)) return;
  // Must run before the next line, which grows the vector and moves the key away: the first entry
  // gets position 0, the second 1.
  index_.emplace(key, entries_.size());
  entries_.emplace_back(std::move(key), std::move(value));
}

// The pointer aims into the vector, so a later Add may invalidate it.
const ScriptValue* ScriptMap::Find(std::string_view key) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? nullptr : &entries_[it->second].second;
}

std::vector<std::string> ScriptMap::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, value] : entries_) keys.push_back(key);
  return keys;
}

std::vector<ScriptValue> ScriptMap::Values() const {
  std::vector<ScriptValue> values;
  values.reserve(entries_.size());
  for (const auto& [key, value] : entries_) values.push_back(value);
  return values;
}

std::map<std::string, ScriptValue> ScriptMap::ToTable() const {
  // Sorts by key, so the order of addition is lost here; the keys are already unique, so no entry
  // is dropped.
  return std::map<std::string, ScriptValue>(entries_.begin(), entries_.end());
}

void BindScriptMap(engine::lua::State& state) {
  engine::lua::Binder bind(state);
  bind.Class<ScriptMap>("ScriptMap")
      .Property<&ScriptMap::Count>("Count")
      .Method<&ScriptMap::ContainsKey>("ContainsKey")
      .Method<[](const ScriptMap& map, std::string_view key) {
        // The separate flag tells an absent key from one whose stored value is itself nil.
        const ScriptValue* value = map.Find(key);
        return std::tuple<bool, ScriptValue>(value != nullptr, value ? *value : ScriptValue());
      }>("TryGetValue")
      .Property<&ScriptMap::Keys>("Keys")
      .Property<&ScriptMap::Values>("Values")
      .Method<&ScriptMap::ToTable>("ToTable")
      .Indexer<[](const ScriptMap& map, const ScriptValue& key) {
        // A key that is not a string, as in map[1], has no text and reads as nil.
        const std::string* text = key.text();
        const ScriptValue* value = text ? map.Find(*text) : nullptr;
        return value ? *value : ScriptValue();
      }>();
}

}  // namespace tabla
