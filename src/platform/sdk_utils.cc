#include "platform/sdk_utils.h"

#include <cstdlib>
#include <string_view>

#include "core/text/system_language.h"
#include "engine/storage/settings.h"

namespace tabla {
namespace {

std::string LocaleLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string_view locale(value);
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return "en";
    std::string language(locale.substr(0, locale.find_first_of("_.@-")));
    for (char& c : language)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return language;
  }
  return std::string();
}

}  // namespace

std::string SDKUtils::GetSystemLanguage() {
  std::string configured = engine::Settings::Global().GetString(kSystemLanguageSetting);
  if (!configured.empty()) return configured;
  return LocaleLanguage();
}

void SDKUtils::Install() {
  SystemLanguage::SetSource(&SDKUtils::GetSystemLanguage);
}

}  // namespace tabla
