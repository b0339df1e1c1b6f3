// PersistentDataMgr: the preference store with a key prefix. Every key is prefixed with Version
// (empty at start; nothing in the host sets it); DeleteAll wipes every preference of the
// application, whatever the prefix.
//
// Main thread only (the store itself is thread-safe; Version is not).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tabla {

class PersistentDataMgr {
 public:
  static inline std::string Version;

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Writes the store to disk now.
  static void Save();

 private:
  static std::string Key(std::string_view key) { return Version + std::string(key); }
};

}  // namespace tabla
