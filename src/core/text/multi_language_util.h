// MultiLanguageUtil: the player's language, the start-up texts and the template label files.
//
// Language codes are short lower-case codes as the platform reports them, with "fil" → "ph" and
// "in" → "id"; file names use the code in upper case. The language folder is
// Util::LanguageDirectory(): "SupportLanguage.txt" (a flat JSON object: application key, the
// channel's AppName without blanks in lower case, or "common" → comma-separated codes) and
// "CSLocalizable_{CODE}.txt" per language (see cs_localizable.h). Label files come from the asset
// package at "Assets/Arts/Config/Runtime/Language/PrefabLabelIn_{CODE}.txt".
//
// A code is one piece of a file name: codes of the list with "/", "\", ".." or a zero byte are
// dropped with an error line, and CSLocalizablePath refuses them (std::invalid_argument).
//
// GetPlayerLanguageShort decides once: the stored "SelectLanguage" when present; otherwise the
// system language when it is supported, else "en", stored for later starts.
//
// ChangeGameObjectLanuage relabels an instantiated template: every label under it (inactive ones
// included) whose path below the UI root (with its first segment replaced by the template's file
// name) is in the language's label section of the template's real asset path (without extension)
// takes that text, "\n" sequences becoming line breaks; every language-dependent sprite re-reads
// its language list. Returns `go`.
//
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/corvana_label_language_data.h"
#include "core/text/cs_localizable.h"

namespace engine {
class GameObject;
}

namespace tabla {

class MultiLanguageUtil {
 public:
  static constexpr std::string_view DEFAULT_LANGUAGE = "en";
  static constexpr std::string_view SELECT_LANGUAGE_KEY = "SelectLanguage";

  static inline std::vector<std::string> supportLanguage;
  static inline std::map<std::string, TextMap, std::less<>> csLocalizableMap;
  static inline std::map<std::string, std::shared_ptr<CorvanaLabelLanguageData>, std::less<>>
      labelLanguageDataMap;

  static std::string GetPlayerLanguageShort();
  static std::string GetSystemLanguageShort() { return FindLanguageShort(); }
  static std::string FindLanguageShort();
  // The application's list, else the "common" list; empty with a warning on any failure.
  static std::vector<std::string> GetSupportLanguage();
  // The "common" list; empty with a warning on any failure.
  static std::vector<std::string> GetCommonLanguage();
  // Reads the language's text file unless it is cached and `usedCash` is set (a missing file caches
  // an empty map); the text of `key` or empty text. A broken copy is replaced by the streaming
  // assets' one (an error line); when that is missing or broken too it throws (std::runtime_error).
  static std::string GetCSLocalizableText(std::string_view language, std::string_view key, bool usedCash);
  static std::shared_ptr<CorvanaLabelLanguageData> ReadLanguageLabelInfo(std::string_view language,
                                                                         bool usedCash);
  // The section `path` of the language's label data (cached), or an empty map.
  static TextMap FindLableInfoByPath(std::string_view path, std::string_view language);

  // The file of a language's start-up texts.
  static std::string CSLocalizablePath(std::string_view language);
  static engine::GameObject* ChangeGameObjectLanuage(const std::string& path, engine::GameObject* go,
                                                     const std::string& language);
  // Empties the caches and the supported list.
  static void ClearCaches();

 private:
  static TextMap ReadCSLocalizable(std::string_view language);
};

}  // namespace tabla
