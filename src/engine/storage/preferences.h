// The engine's preference store: 32-bit integers, single-precision floats and text under text keys,
// kept in one SQLite file.
//
// A Set is visible to Get at once; Save() writes every change since the last save in one
// transaction (WAL journal, synchronous=NORMAL: no sync per save), so a saved value survives a killed
// process and an unsaved one simply vanishes; the WAL is synced when it is checkpointed into the file. The destructor saves. Getting a key stored under another type gives the default.
// All members are thread-safe.
//
// PlayerPrefs is the static facade scripts reach: the engine binds its store at start-up and unbinds
// it at shut-down. With nothing bound, getters give the default and changes are dropped with one
// logged error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

class PreferencesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The file opened but is not a usable preference database (not SQLite, damaged, or another
// program's database).
class PreferencesFileError : public PreferencesError {
 public:
  using PreferencesError::PreferencesError;
};

class Preferences {
 public:
  // Opens or creates the file (and its folder). Throws PreferencesError when the file cannot be
  // opened, PreferencesFileError when it is not a usable preference database; the file is then left
  // as it was.
  explicit Preferences(const std::filesystem::path& path);
  // As the constructor, but a file that is not a usable preference database is moved aside (renamed
  // "<name>.bad-<stamp>" with its journal files, never deleted), an error naming both is logged, and
  // the store starts empty. Other failures still throw.
  static std::unique_ptr<Preferences> OpenRecovering(const std::filesystem::path& path);
  // Saves; a failure is logged.
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  const std::filesystem::path& path() const;

  std::int32_t GetInt(std::string_view key, std::int32_t default_value = 0) const;
  float GetFloat(std::string_view key, float default_value = 0) const;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const;
  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Throws PreferencesError when the write fails; the changes stay pending for the next Save.
  void Save();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class PlayerPrefs {
 public:
  // Not owning; nullptr unbinds. The store must outlive its binding.
  static void Bind(Preferences* store);
  static Preferences* bound();

  static std::int32_t GetInt(std::string_view key, std::int32_t default_value = 0);
  static float GetFloat(std::string_view key, float default_value = 0);
  static std::string GetString(std::string_view key, std::string_view default_value = {});
  static void SetInt(std::string_view key, std::int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // A failed save is logged, and its changes stay pending for the next one.
  static void Save();
};

}  // namespace engine
