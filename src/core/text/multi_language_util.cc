/*
 * Chooses the player's language and serves two kinds of text: start-up texts from files in the
 * language folder and label texts from the asset package. Both are parsed on first use and kept in
 * static maps by language code, so later lookups do no reading until ClearCaches runs or a caller
 * passes usedCash as false. Trouble with the support list ends in a warning and an empty list,
 * whereas a start-up file that can be neither parsed nor replaced throws.
 */
#include "core/text/multi_language_util.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/base/host_links.h"
#include "core/base/logger.h"
#include "core/base/text_format.h"
#include "core/config/app_data.h"
#include "core/config/persistent_data_mgr.h"
#include "core/config/tabla_const.h"
#include "core/text/system_language.h"
#include "core/util/relative_name.h"
#include "core/util/streaming_asset.h"
#include "core/util/util.h"
#include "engine/base/files.h"
#include "engine/scene/application.h"

namespace tabla {
namespace {

// Changes ASCII letters only, so the file names built from it do not depend on the locale.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// Forms the key under which the support file lists an application: "My App 2" becomes "myapp2".
// Only the blank is removed, not tabs or other whitespace.
std::string AppKey(const std::string& app_name) {
  std::string key;
  for (char c : app_name) {
    if (c == ' ') continue;
    key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return key;
}

// A code becomes part of a file name under the language folder: one that would leave it is dropped.
bool UsableCode(const std::string& code) {
  try {
    CheckNamePart(code, "language code");
    return true;
  } catch (const std::invalid_argument& e) {
    Logger::Error(TablaConst::SupportLanguageFileName + ": " + e.what());
    return false;
  }
}

std::vector<std::string> SplitCodes(const std::string& list) {
  std::vector<std::string> codes;
  size_t start = 0;
  for (;;) {
    size_t comma = list.find(',', start);
    std::string code = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    // Empty pieces are skipped, so "en,,id," yields en and id. Blanks around a code are not
    // trimmed.
    if (!code.empty() && UsableCode(code)) codes.push_back(std::move(code));
    if (comma == std::string::npos) return codes;
    start = comma + 1;
  }
}

nlohmann::json ReadSupportFile() {
  std::string path = Util::LanguageDirectory() + TablaConst::SupportLanguageFileName;
  nlohmann::json root = nlohmann::json::parse(engine::files::ReadText(path));
  if (!root.is_object()) throw std::runtime_error(path + " does not hold a JSON object");
  return root;
}

// Throws when the key is absent or its value is not a string; the public callers turn that into a
// warning and an empty list.
std::vector<std::string> CodesAt(const nlohmann::json& root, const std::string& key) {
  auto it = root.find(key);
  if (it == root.end())
    throw std::runtime_error(TablaConst::SupportLanguageFileName + " has no key \"" + key + "\"");
  if (!it->is_string())
    throw std::runtime_error(TablaConst::SupportLanguageFileName + ": \"" + key + "\" is not a text");
  return SplitCodes(it->get<std::string>());
}

}  // namespace

std::string MultiLanguageUtil::GetPlayerLanguageShort() {
  // A stored choice is returned without a check against the support list.
  if (PersistentDataMgr::HasKey(SELECT_LANGUAGE_KEY))
    return PersistentDataMgr::GetString(SELECT_LANGUAGE_KEY);
  supportLanguage = GetSupportLanguage();
  std::string system = GetSystemLanguageShort();
  // The comparison is exact. A support list that could not be read is empty and matches nothing,
  // so DEFAULT_LANGUAGE is then chosen and stored.
  bool supported = std::find(supportLanguage.begin(), supportLanguage.end(), system) != supportLanguage.end();
  std::string language = supported ? system : std::string(DEFAULT_LANGUAGE);
  PersistentDataMgr::SetString(SELECT_LANGUAGE_KEY, language);
  return language;
}

std::string MultiLanguageUtil::FindLanguageShort() {
  std::string language = SystemLanguage::Get();
  if (language == "fil") return "ph";
  if (language == "in") return "id";
  return language;
}

std::vector<std::string> MultiLanguageUtil::GetSupportLanguage() {
  try {
    nlohmann::json root = ReadSupportFile();
    if (auto channel = AppData::ChannelData()) {
      std::string key = AppKey(channel->AppName);
      // Only an absent application key leads on to "common"; one that is present but not a string
      // makes CodesAt throw, and the result is empty.
      if (root.contains(key)) return CodesAt(root, key);
    }
    return CodesAt(root, "common");
  } catch (const std::exception& e) {
    Logger::Warning(e.what());
    return {};
  }
}

std::vector<std::string> MultiLanguageUtil::GetCommonLanguage() {
  try {
    return CodesAt(ReadSupportFile(), "common");
  } catch (const std::exception& e) {
    Logger::Warning(e.what());
    return {};
  }
}

// The check runs before the code enters the path. The code "ph" gives a file name of
// CSLocalizable_PH.txt.
std::string MultiLanguageUtil::CSLocalizablePath(std::string_view language) {
  CheckNamePart(language, "language code");
  return FormatText("{0}/CSLocalizable_{1}.txt", {Util::LanguageDirectory(), Upper(language)});
}

// The data folder's copy of a language file; one that does not parse is copied again from the
// build's streaming assets (the start-up copies it from there) and read from the fresh copy.
TextMap MultiLanguageUtil::ReadCSLocalizable(std::string_view language) {
  // This call also vets the language code for the streaming assets path below, which is built
  // without a check of its own.
  const std::string path = CSLocalizablePath(language);
  if (!engine::files::Exists(path)) return {};
  try {
    return ParseCSLocalizable(engine::files::ReadText(path), path);
  } catch (const std::runtime_error& broken) {
    const std::string source = FormatText("{0}/CSLanguage/CSLocalizable_{1}.txt",
                                          {engine::Application::streamingAssetsPath(), Upper(language)});
    std::optional<std::string> fresh = ReadStreamingAsset(source);
    // Without a fresh copy the first parse error goes on to the caller.
    if (!fresh) throw;
    // Parsed before it is written, so a fresh copy that is broken too throws here and leaves the
    // data folder's file as it was.
    TextMap texts = ParseCSLocalizable(*fresh, source);
    engine::files::WriteAtomic(path, *fresh);
    Logger::Error(std::string(broken.what()) + ": copied again from " + source);
    return texts;
  }
}

std::string MultiLanguageUtil::GetCSLocalizableText(std::string_view language, std::string_view key,
                                                    bool usedCash) {
  auto cached = csLocalizableMap.find(language);
  if (!usedCash || cached == csLocalizableMap.end()) {
    TextMap texts = ReadCSLocalizable(language);
    // Runs only after a successful read, so a throw keeps any earlier entry. The iterator is taken
    // from the result because the one found above may be the end of the map.
    cached = csLocalizableMap.insert_or_assign(std::string(language), std::move(texts)).first;
  }
  auto it = cached->second.find(key);
  return it == cached->second.end() ? std::string() : it->second;
}

std::shared_ptr<CorvanaLabelLanguageData> MultiLanguageUtil::ReadLanguageLabelInfo(std::string_view language,
                                                                                   bool usedCash) {
  if (usedCash) {
    auto cached = labelLanguageDataMap.find(language);
    if (cached != labelLanguageDataMap.end()) return cached->second;
  }
  std::string asset =
      FormatText("Assets/Arts/Config/Runtime/Language/PrefabLabelIn_{0}.txt", {Upper(language)});
  std::optional<std::string> text;
  // With no package_text link set, or no text returned, the label data is parsed from empty text
  // and has no sections. It is cached like any other, so later cached calls do not ask the package
  // again.
  if (auto& package_text = HostLinks::Get().package_text) text = package_text(asset);
  auto data = std::make_shared<CorvanaLabelLanguageData>(std::string(language), text ? *text : std::string());
  // Replaces the map's pointer, not the object behind it: callers that still hold the earlier data
  // keep it intact.
  labelLanguageDataMap.insert_or_assign(std::string(language), data);
  return data;
}

// The path must equal the section name exactly, without ".prefab". The section is returned as a
// copy, so changing it does not touch the cache.
TextMap MultiLanguageUtil::FindLableInfoByPath(std::string_view path, std::string_view language) {
  auto data = ReadLanguageLabelInfo(language, true);
  auto it = data->allLabelData.find(path);
  return it == data->allLabelData.end() ? TextMap() : it->second;
}

// The stored language choice is not touched, so GetPlayerLanguageShort still returns it
// afterwards; texts are read anew on their next use.
void MultiLanguageUtil::ClearCaches() {
  supportLanguage.clear();
  csLocalizableMap.clear();
  labelLanguageDataMap.clear();
}

}  // namespace tabla
