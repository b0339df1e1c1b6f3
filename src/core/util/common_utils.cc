#include "core/util/common_utils.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/base/crash_report.h"
#include "core/util/relative_name.h"
#include "core/util/util.h"
#include "engine/base/files.h"

namespace tabla {
namespace {

using Json = nlohmann::ordered_json;

// Scripts name these files: they stay under the data folder.
std::filesystem::path Resolve(const std::string& fileName) {
  CheckRelativeName(fileName, "CommonUtils: the file name");
  return std::filesystem::path(CommonUtils::FileRootPath() + fileName);
}

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

Json ReadObject(const std::string& fileName) {
  std::string text = CommonUtils::GetFileContent(fileName);
  if (IsBlank(text)) return Json::object();
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object())
    throw std::runtime_error("not a JSON object: " + Resolve(fileName).string());
  return root;
}

void WriteObject(const std::string& fileName, const Json& root) {
  CommonUtils::SaveFileContent(fileName, root.dump(-1, ' ', false, Json::error_handler_t::replace));
}

std::string TextOf(const Json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

std::string CommonUtils::FileRootPath() {
  return Util::DataPath();
}

std::string CommonUtils::GetFileContent(const std::string& fileName) {
  std::filesystem::path path = Resolve(fileName);
  if (!engine::files::Exists(path)) {
    engine::files::WriteBytes(path, "");
    return std::string();
  }
  return engine::files::ReadText(path);
}

void CommonUtils::SaveFileContent(const std::string& fileName, std::string_view content) {
  engine::files::WriteAtomic(Resolve(fileName), content);
}

void CommonUtils::SaveToFile(const std::string& fileName, const std::string& key, const std::string& val) {
  Json root = ReadObject(fileName);
  root[key] = val;
  WriteObject(fileName, root);
}

void CommonUtils::SaveKeyFile(const std::string& fileName, const std::string& key, const std::string& val) {
  Json root = Json::object();
  root[key] = val;
  WriteObject(fileName, root);
}

std::string CommonUtils::GetByFile(const std::string& fileName, const std::string& key,
                                   const std::string& delVal) {
  Json root = ReadObject(fileName);
  auto it = root.find(key);
  return it == root.end() ? delVal : TextOf(*it);
}

void CommonUtils::DelByFile(const std::string& fileName, const std::string& key) {
  Json root = ReadObject(fileName);
  root.erase(key);
  WriteObject(fileName, root);
}

std::string CommonUtils::GetPlayerInfo(const std::string& fileName, const std::string& id,
                                       const std::string& key, const std::string& delVal) {
  Json root = ReadObject(fileName);
  auto player = root.find(id);
  if (player == root.end()) return delVal;
  if (!player->is_object())
    throw std::runtime_error("player \"" + id + "\" is not a JSON object in " + Resolve(fileName).string());
  auto it = player->find(key);
  return it == player->end() ? delVal : TextOf(*it);
}

void CommonUtils::SavePlayerInfo(const std::string& fileName, const std::string& id, const std::string& key,
                                 const std::string& value) {
  Json root = ReadObject(fileName);
  Json& player = root[id];
  if (player.is_null()) player = Json::object();
  if (!player.is_object())
    throw std::runtime_error("player \"" + id + "\" is not a JSON object in " + Resolve(fileName).string());
  player[key] = value;
  WriteObject(fileName, root);
}

void CommonUtils::ReportException(std::string_view name, std::string_view message,
                                  std::string_view stackTrace) {
  CrashReport::Report(name, message, stackTrace);
}

}  // namespace tabla
