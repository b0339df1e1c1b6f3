/*
 * Builds the start-up captions: Text fetches a keyed text through MultiLanguageUtil, and the other
 * methods choose its key or format its result.
 */
#include "core/text/localizable.h"

#include "core/base/text_format.h"
#include "core/text/multi_language_util.h"

namespace tabla {

std::string Localizable::Text(std::string_view key) {
  // The language is asked for on each call, so a newly stored choice applies to the next text;
  // true allows the cached file.
  return MultiLanguageUtil::GetCSLocalizableText(MultiLanguageUtil::GetPlayerLanguageShort(), key, true);
}

std::string Localizable::GetGameStateStr(GameStateType type) {
  switch (type) {
    case GameStateType::AppStartup:
      return Text("CheckingVersion");
    case GameStateType::AppUpdate:
      return Text("Updating");
    case GameStateType::AppRun:
      return Text("Loading");
  }
  return std::string();
}

std::string Localizable::GetHotUpgradeTips(std::string_view size) {
  return FormatText(Text("UpgradeTips"), {size});
}

std::string Localizable::GetVersionCheckStr(int step) {
  // The step is printed as given, without a range check: 3 gives "(3/11)".
  return FormatText("{0} ({1}/11)", {GetGameStateStr(GameStateType::AppStartup), std::to_string(step)});
}

std::string Localizable::GetUpdateCheckStr(int step) {
  return FormatText("{0} ({1}/1)", {GetGameStateStr(GameStateType::AppUpdate), std::to_string(step)});
}

}  // namespace tabla
