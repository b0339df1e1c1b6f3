// Settings: one JSON settings file in the app folder, for values the implementer chooses and for
// hosts and secrets the program must not hard-code (each with the default it would have had).
//
// A key is a dotted path into nested objects: "net.devServerPort" is {"net": {"devServerPort": ...}}.
// Typed getters give the default when the key is absent (a JSON null counts as absent) and throw
// SettingsError, naming the file and the key, when the value has another type; so does a key whose
// path runs through something other than an object. The file may hold // and /* */ comments.
//
// Global() is the process-wide current settings object that host code reads; the player replaces it
// with SetGlobal() at start-up, before other threads read it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Settings {
 public:
  // Empty, with the origin "settings".
  Settings();

  // A missing file gives empty settings, as does a file holding only white space. A file that
  // cannot be read, is not valid JSON or does not hold an object throws SettingsError; for bad JSON
  // the message gives the line and column where parsing stopped. The origin is the path as given.
  static Settings Load(const std::filesystem::path& path);
  static Settings FromJson(std::string_view text, std::string origin_name = "settings");

  // The name messages give for where the settings came from.
  const std::string& origin() const { return origin_; }
  const nlohmann::json& root() const { return root_; }

  bool Has(std::string_view key) const;
  std::optional<nlohmann::json> GetJson(std::string_view key) const;
  std::string GetString(std::string_view key, std::string_view default_value = {}) const;
  std::int64_t GetInt(std::string_view key, std::int64_t default_value = 0) const;
  // Accepts integers too.
  double GetDouble(std::string_view key, double default_value = 0) const;
  bool GetBool(std::string_view key, bool default_value = false) const;
  std::vector<std::string> GetStringList(std::string_view key,
                                         std::vector<std::string> default_value = {}) const;

  // Overrides one value, creating the objects on its path; null removes the key.
  void Set(std::string_view key, nlohmann::json value);

  static Settings& Global();
  static void SetGlobal(Settings settings);

 private:
  Settings(std::string origin, nlohmann::json root);

  // Null when absent.
  const nlohmann::json* Find(std::string_view key) const;
  [[noreturn]] void WrongType(std::string_view key, std::string_view expected, const nlohmann::json& found,
                              std::string_view where = {}) const;

  std::string origin_;
  nlohmann::json root_;
};

}  // namespace engine
