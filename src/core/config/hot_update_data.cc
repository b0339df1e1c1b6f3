#include "core/config/hot_update_data.h"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/base/text_format.h"

namespace tabla {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string TextOf(const std::string& key, const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number() || value.is_boolean()) return value.dump();
  throw std::runtime_error("version record: \"" + key + "\" is not a text");
}

std::int32_t IntOf(const std::string& key, const nlohmann::json& value) {
  std::int64_t n = 0;
  if (value.is_number_integer()) {
    n = value.get<std::int64_t>();
  } else if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    if (ec != std::errc() || end != s.data() + s.size())
      throw std::runtime_error("version record: \"" + key + "\" is not an integer");
  } else {
    throw std::runtime_error("version record: \"" + key + "\" is not an integer");
  }
  if (n < std::numeric_limits<std::int32_t>::min() || n > std::numeric_limits<std::int32_t>::max())
    throw std::runtime_error("version record: \"" + key + "\" is out of range");
  return static_cast<std::int32_t>(n);
}

}  // namespace

HotUpdateData HotUpdateData::FromJson(std::string_view text) {
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) throw std::runtime_error("version record: not a JSON object");
  HotUpdateData data;
  for (const auto& [key, value] : root.items()) {
    if (value.is_null()) continue;
    const std::string name = Lower(key);
    if (name == "minversion")
      data.MinVersion = TextOf(key, value);
    else if (name == "version")
      data.Version = TextOf(key, value);
    else if (name == "minsvnversion")
      data.MinSvnVersion = IntOf(key, value);
    else if (name == "svnversion")
      data.SvnVersion = IntOf(key, value);
    else if (name == "downloadurl")
      data.DownLoadURL = TextOf(key, value);
    else if (name == "serverurl")
      data.ServerURL = TextOf(key, value);
    else if (name == "bdicpath")
      data.BDicPath = TextOf(key, value);
    else if (name == "vdic")
      data.VDic = TextOf(key, value);
  }
  return data;
}

std::string HotUpdateData::ToString() const {
  return FormatText(
      "MinVersion: {0} \n Version:{1}\n ServerURL:{2}\n BDicPath:{3}\n MinSvnVersion:{4}\n SvnVersion:{5}\n "
      "DownLoadURL:{6}",
      {MinVersion, Version, ServerURL, BDicPath, std::to_string(MinSvnVersion), std::to_string(SvnVersion),
       DownLoadURL});
}

}  // namespace tabla
