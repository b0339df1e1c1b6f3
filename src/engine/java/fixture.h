// Fixture: what the simulated platform answers. It holds the device facts (a JSON object of named
// values that the Java side's default answers and the device read), the rules that override Java
// calls, and a section per SDK stand-in.
//
// File (the setting "platform.fixture", relative to the app folder; absent: defaults only):
//   {"device": {"dialogAnswer": "No", "contact": {"name": "Ana"}, ...},
//    "java": [{"class": "com.x.Y", "method": "m", "args": ["a"], "return": 3,
//              "send": [{"object": "Tovenkit", "method": "OnDialogPress", "text": "Yes", "frames": 2}],
//              "times": 1},
//             {"class": "com.x.Y", "method": "n", "throw": "java.io.IOException: disk full"}],
//    "attribution": {...}, "crashReporter": {...}}
// A rule matches a call of its class and method whose plain arguments equal "args" (when given);
// the first match wins, answers with "return" (the declared type's zero when absent) or throws
// "throw", sends its messages, and is used "times" times (always when absent). Rules added later by
// commands go in front. Thread-safe.
#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::java {

class FixtureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SendSpec {
  std::string object;
  std::string method;
  std::string text;
  int frames = 1;  // delivered at the start of the frame this many frames on (0 counts as 1)
};

struct Rule {
  std::string class_name;
  std::string method;
  std::optional<nlohmann::json> args;
  std::optional<nlohmann::json> result;
  std::optional<std::string> throw_text;
  std::vector<SendSpec> sends;
  int times = -1;  // -1: always
};

class Fixture {
 public:
  static Fixture& Global();

  // Reads the file the setting "platform.fixture" names. A missing, unreadable or malformed file logs
  // one error naming it and leaves the defaults.
  void LoadFromSettings();
  // Throws FixtureError for a malformed fixture (nothing is changed then).
  void Load(const nlohmann::json& root);
  void Reset();

  // A device fact; null when absent.
  nlohmann::json Fact(std::string_view key) const;
  std::string FactString(std::string_view key, std::string_view fallback) const;
  bool FactBool(std::string_view key, bool fallback) const;
  int64_t FactInt(std::string_view key, int64_t fallback) const;
  void SetFact(std::string_view key, nlohmann::json value);

  // An SDK stand-in's section; null when absent.
  nlohmann::json Section(std::string_view name) const;

  void AddRule(Rule rule);  // in front of the others
  // The first rule for the call, counted as used.
  std::optional<Rule> Match(std::string_view class_name, std::string_view method, const nlohmann::json& args);

  // Parses one rule object; throws FixtureError.
  static Rule ParseRule(const nlohmann::json& rule);

 private:
  mutable std::mutex mu_;
  nlohmann::json facts_ = nlohmann::json::object();
  nlohmann::json sections_ = nlohmann::json::object();
  std::vector<Rule> rules_;
};

}  // namespace engine::java
