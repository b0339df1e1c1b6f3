/*
 * Parses a JSON fixture into device facts, sections and call rules, then answers lookups against
 * them. Loading builds everything in local values and swaps it in under the mutex at the end, so a
 * malformed fixture changes nothing. Lookups lock the same mutex and hand out copies, so callers
 * hold no references into shared state. Rules stay in priority order, and Match both finds a rule
 * and uses up one of its counted uses.
 */
#include "engine/java/fixture.h"

#include <fmt/format.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/storage/settings.h"

namespace engine::java {
namespace {

// An absent key and an explicit null are treated alike: an error when required, otherwise an empty
// string. A value of another type is refused even when the key is optional.
std::string Text(const nlohmann::json& rule, const char* key, bool required) {
  auto it = rule.find(key);
  if (it == rule.end() || it->is_null()) {
    if (required) throw FixtureError(fmt::format("a java rule needs \"{}\": {}", key, rule.dump()));
    return {};
  }
  if (!it->is_string())
    throw FixtureError(fmt::format("\"{}\" of a java rule is not a text: {}", key, rule.dump()));
  return it->get<std::string>();
}

}  // namespace

Fixture& Fixture::Global() {
  static Fixture fixture;
  return fixture;
}

Rule Fixture::ParseRule(const nlohmann::json& rule) {
  if (!rule.is_object()) throw FixtureError("a java rule is not an object: " + rule.dump());
  Rule r;
  r.class_name = Text(rule, "class", true);
  r.method = Text(rule, "method", true);
  // Without "args" the field stays unset and the rule fits any arguments; an empty list fits only
  // a call without arguments.
  if (auto it = rule.find("args"); it != rule.end()) {
    if (!it->is_array()) throw FixtureError("\"args\" of a java rule is not a list: " + rule.dump());
    r.args = *it;
  }
  if (auto it = rule.find("return"); it != rule.end()) r.result = *it;
  // The text is required once the key exists, so a null "throw" is an error rather than a rule
  // that does not throw.
  if (rule.contains("throw")) r.throw_text = Text(rule, "throw", true);
  if (auto it = rule.find("times"); it != rule.end()) {
    if (!it->is_number_integer() || it->get<int64_t>() < 1)
      throw FixtureError("\"times\" of a java rule is not a count above 0: " + rule.dump());
    // Capped at 1 << 30 (1073741824) before narrowing, so a count such as 5000000000 still ends up
    // as a valid int.
    r.times = static_cast<int>(std::min<int64_t>(it->get<int64_t>(), 1 << 30));
  }
  if (auto it = rule.find("send"); it != rule.end()) {
    if (!it->is_array()) throw FixtureError("\"send\" of a java rule is not a list: " + rule.dump());
    for (const auto& s : *it) {
      if (!s.is_object()) throw FixtureError("a send of a java rule is not an object: " + s.dump());
      SendSpec spec{Text(s, "object", true), Text(s, "method", true), Text(s, "text", false), 1};
      if (auto f = s.find("frames"); f != s.end()) {
        if (!f->is_number_integer() || f->get<int64_t>() < 0 || f->get<int64_t>() > 100000)
          throw FixtureError("\"frames\" of a send is not a count of frames: " + s.dump());
        spec.frames = static_cast<int>(f->get<int64_t>());
      }
      r.sends.push_back(std::move(spec));
    }
  }
  return r;
}

// Replaces all earlier state, including facts from SetFact and rules from AddRule.
void Fixture::Load(const nlohmann::json& root) {
  if (!root.is_object()) throw FixtureError("the fixture is not a JSON object");
  nlohmann::json facts = nlohmann::json::object();
  nlohmann::json sections = nlohmann::json::object();
  std::vector<Rule> rules;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() == "device") {
      if (!it->is_object()) throw FixtureError("\"device\" is not an object");
      facts = *it;
    } else if (it.key() == "java") {
      if (!it->is_array()) throw FixtureError("\"java\" is not a list of rules");
      for (const auto& rule : *it) rules.push_back(ParseRule(rule));
    } else {
      // Other top-level keys are kept whatever their JSON type, so the reader of a section must
      // check its shape.
      sections[it.key()] = *it;
    }
  }
  std::lock_guard lock(mu_);
  facts_ = std::move(facts);
  sections_ = std::move(sections);
  rules_ = std::move(rules);
}

void Fixture::LoadFromSettings() {
  std::string name;
  try {
    name = Settings::Global().GetString("platform.fixture");
  } catch (const SettingsError& e) {
    Log::Error(e.what());
    return;
  }
  // With no file named, the current state stays as it is.
  if (name.empty()) return;
  std::filesystem::path path = name;
  if (path.is_relative()) path = Application::appFolder() / path;
  try {
    Load(nlohmann::json::parse(files::ReadText(path)));
  } catch (const std::exception& e) {
    // Takes in parse errors and FixtureError alike; in both cases Load has not reached its swap.
    Log::Error(fmt::format("platform fixture '{}' not used: {}", path.string(), e.what()));
  }
}

void Fixture::Reset() {
  std::lock_guard lock(mu_);
  facts_ = nlohmann::json::object();
  sections_ = nlohmann::json::object();
  rules_.clear();
}

nlohmann::json Fixture::Fact(std::string_view key) const {
  std::lock_guard lock(mu_);
  auto it = facts_.find(key);
  return it == facts_.end() ? nlohmann::json() : *it;
}

std::string Fixture::FactString(std::string_view key, std::string_view fallback) const {
  nlohmann::json v = Fact(key);
  return v.is_string() ? v.get<std::string>() : std::string(fallback);
}

bool Fixture::FactBool(std::string_view key, bool fallback) const {
  nlohmann::json v = Fact(key);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

// Only JSON integers count: 3 is taken, while 3.0 and "3" give the fallback.
int64_t Fixture::FactInt(std::string_view key, int64_t fallback) const {
  nlohmann::json v = Fact(key);
  return v.is_number_integer() ? v.get<int64_t>() : fallback;
}

void Fixture::SetFact(std::string_view key, nlohmann::json value) {
  std::lock_guard lock(mu_);
  // Null removes the fact, so the typed readers go back to their fallbacks.
  if (value.is_null()) {
    facts_.erase(std::string(key));
  } else {
    facts_[std::string(key)] = std::move(value);
  }
}

nlohmann::json Fixture::Section(std::string_view name) const {
  std::lock_guard lock(mu_);
  auto it = sections_.find(name);
  return it == sections_.end() ? nlohmann::json() : *it;
}

void Fixture::AddRule(Rule rule) {
  std::lock_guard lock(mu_);
  rules_.insert(rules_.begin(), std::move(rule));
}

std::optional<Rule> Fixture::Match(std::string_view class_name, std::string_view method,
                                   const nlohmann::json& args) {
  std::lock_guard lock(mu_);
  for (auto it = rules_.begin(); it != rules_.end(); ++it) {
    if (it->class_name != class_name || it->method != method) continue;
    if (it->args && *it->args != args) continue;
    // Copied before the count drops, because the last use erases the element: with times 1 the
    // count reaches 0 and the next such call falls to a later rule. Returning at once also keeps
    // the loop from using the erased iterator. A times of -1 is never decremented.
    Rule found = *it;
    if (it->times > 0 && --it->times == 0) rules_.erase(it);
    return found;
  }
  return std::nullopt;
}

}  // namespace engine::java
