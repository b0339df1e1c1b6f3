// SDKUtils: the platform SDK object's static facade. On this host the system language is the
// setting "platform.systemLanguage" when it is set, else the language of the process locale
// (LC_ALL, LC_MESSAGES, then LANG: "fil_PH.UTF-8" gives "fil"; "C" and "POSIX" give "en"), in lower
// case; empty text when neither says anything.
#pragma once

#include <string>

namespace tabla {

class SDKUtils {
 public:
  static std::string GetSystemLanguage();
  // Makes GetSystemLanguage the core's source of the system language (core/system_language.h).
  static void Install();

  static constexpr const char* kSystemLanguageSetting = "platform.systemLanguage";
};

}  // namespace tabla
