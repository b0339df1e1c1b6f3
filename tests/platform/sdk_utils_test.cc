/*
 * Checks that a stored setting decides the system language, and that otherwise the first non-empty
 * of LC_ALL, LC_MESSAGES and LANG does, cut to its lower-case language part. The test rewrites
 * those process-wide variables row by row, so a guard object saves them first and puts them back
 * when the test ends.
 */
#include "platform/sdk_utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "core/text/multi_language_util.h"
#include "support/core_env.h"

namespace tabla {
namespace {

class Environment {
 public:
  Environment() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) Set(name, value);
  }
  // An empty optional unsets the variable, while an empty string stays set, which the third row
  // needs.
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(SDKUtilsTest, SystemLanguageFromTheSettingElseTheLocale) {
  struct Case {
    std::optional<std::string> setting, lc_all, lc_messages, lang;
    const char* expected;
  };
  // "in_ID@latin" gives "in", "C" and "POSIX" count as English, and no locale at all gives an
  // empty string.
  const Case cases[] = {
      {"fil", "de_DE.UTF-8", {}, {}, "fil"},
      {{}, "fil_PH.UTF-8", "en_US.UTF-8", "zh_CN", "fil"},
      {{}, "", "in_ID@latin", "en_US", "in"},
      {{}, {}, {}, "EN_gb", "en"},
      {{}, {}, {}, "C.UTF-8", "en"},
      {{}, "POSIX", {}, {}, "en"},
      {{}, {}, {}, {}, ""},
  };
  Environment environment;
  for (const auto& c : cases) {
    testing::CoreEnv env;
    if (c.setting) engine::Settings::Global().Set(SDKUtils::kSystemLanguageSetting, *c.setting);
    Environment::Set("LC_ALL", c.lc_all);
    Environment::Set("LC_MESSAGES", c.lc_messages);
    Environment::Set("LANG", c.lang);
    EXPECT_EQ(SDKUtils::GetSystemLanguage(), c.expected) << c.lang.value_or("-");
  }
  testing::CoreEnv env;
  // After Install() the short code for "fil" is "ph".
  Environment::Set("LC_ALL", "fil_PH.UTF-8");
  SDKUtils::Install();
  EXPECT_EQ(MultiLanguageUtil::GetSystemLanguageShort(), "ph");
}

}  // namespace
}  // namespace tabla
