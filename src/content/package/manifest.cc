/*
 * Turns the version file and the manifest from JSON text into structs and back, and answers
 * lookups by bundle, asset and group name. Parsing checks each record while reading; a failed
 * check throws, and the parser's own catch turns that into an error text and an empty result, so
 * no half-filled record gets out. A parsed manifest ends with its index built, while one filled by
 * hand is searched linearly until BuildIndex is called.
 */
#include "content/package/manifest.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tabla::content {
namespace {

using Json = nlohmann::ordered_json;

// Keeps the name a single path component: separators, "." and ".." could lead to another folder,
// and an embedded NUL would cut the name short in C file calls.
bool PlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// A number field as an integer of type Int; a number outside Int's range is an error (not a wrap).
template <class Int>
Int WholeNumber(const Json& json, const char* key) {
  const Json& value = json.at(key);
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // The upper bound is minus the minimum, since the maximum of a 64-bit Int has no exact double
    // and would round up to 2^63. For a 32-bit int, 2147483647.5 passes and is cut to 2147483647,
    // while 2147483648.0 fails. The negated form also refuses NaN, for which both comparisons are
    // false.
    if (!(d >= static_cast<double>(std::numeric_limits<Int>::min()) &&
          d < -static_cast<double>(std::numeric_limits<Int>::min())))
      throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return static_cast<Int>(d);
  }
  if (value.is_number_unsigned()) {
    // Compared as unsigned, because a value above the int64 range would turn negative if it were
    // read as signed first.
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
      throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  } else if (value.is_number_integer()) {
    const std::int64_t i = value.get<std::int64_t>();
    if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max())
      throw std::runtime_error(std::string("\"") + key + "\" is out of range");
  }
  return value.get<Int>();  // a non-number throws as before
}

}  // namespace

// Upper-case digits are refused because digests are compared as text and name the bundle files;
// "AB" and "ab" would count as different.
bool IsHexDigest(const std::string& text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// The error pointer must not be null: it is written on failure, and left untouched on success.
std::optional<VersionFile> VersionFile::Parse(const std::string& text, std::string* error) {
  try {
    Json json = Json::parse(text);
    VersionFile v;
    v.revision = WholeNumber<int>(json, "revision");
    v.manifest = json.at("manifest").get<std::string>();
    v.size = WholeNumber<std::int64_t>(json, "size");
    v.sha256 = json.at("sha256").get<std::string>();
    if (!PlainFileName(v.manifest)) throw std::runtime_error("the manifest is no plain file name");
    if (v.size < 0) throw std::runtime_error("a negative size");
    if (!IsHexDigest(v.sha256)) throw std::runtime_error("the digest is not 64 lower-case hex digits");
    return v;
  } catch (const std::exception& e) {
    *error = std::string("version.json: ") + e.what();
    return std::nullopt;
  }
}

std::string VersionFile::ToJson() const {
  return Json{{"revision", revision}, {"manifest", manifest}, {"size", size}, {"sha256", sha256}}.dump();
}

std::optional<Manifest> Manifest::Parse(const std::string& text, std::string* error) {
  try {
    Json json = Json::parse(text);
    Manifest m;
    m.revision = WholeNumber<int>(json, "revision");
    for (const auto& b : json.at("bundles")) {
      BundleInfo info;
      info.name = b.at("name").get<std::string>();
      info.size = WholeNumber<std::int64_t>(b, "size");
      info.sha256 = b.at("sha256").get<std::string>();
      info.assets = b.at("assets").get<std::vector<std::string>>();
      if (info.name.empty() || info.size < 0 || !IsHexDigest(info.sha256))
        throw std::runtime_error("a bad bundle entry '" + info.name + "'");
      m.bundles.push_back(std::move(info));
    }
    // Bundles have to be read before the groups, whose names are checked against them. The index
    // does not exist yet, so FindBundle scans the list here.
    for (const auto& [group, list] : json.at("groups").items()) {
      auto names = list.get<std::vector<std::string>>();
      for (const auto& name : names)
        if (!m.FindBundle(name))
          throw std::runtime_error("group '" + group + "' names an unknown bundle " + name);
      m.groups.emplace_back(group, std::move(names));
    }
    m.BuildIndex();
    return m;
  } catch (const std::exception& e) {
    *error = std::string("manifest: ") + e.what();
    return std::nullopt;
  }
}

std::string Manifest::ToJson() const {
  Json bundles_json = Json::array();
  for (const auto& b : bundles)
    bundles_json.push_back({{"name", b.name}, {"size", b.size}, {"sha256", b.sha256}, {"assets", b.assets}});
  Json groups_json = Json::object();
  // The ordered JSON type keeps insertion order, so the groups are written in the order they hold
  // in the list.
  for (const auto& [group, names] : groups) groups_json[group] = names;
  return Json{{"revision", revision}, {"bundles", bundles_json}, {"groups", groups_json}}.dump(1);
}

// The maps hold positions, not pointers, so they stay right when the manifest is copied or moved,
// but not when its lists change. emplace keeps the first entry for a repeated key: an asset listed
// by bundles 0 and 2 maps to 0, the same answer the linear search gives.
void Manifest::BuildIndex() {
  bundle_index_.clear();
  asset_index_.clear();
  group_index_.clear();
  for (size_t i = 0; i < bundles.size(); ++i) {
    bundle_index_.emplace(bundles[i].name, i);
    for (const auto& a : bundles[i].assets) asset_index_.emplace(a, i);
  }
  for (size_t i = 0; i < groups.size(); ++i) group_index_.emplace(groups[i].first, i);
  indexed_ = true;
}

const BundleInfo* Manifest::FindBundle(const std::string& name) const {
  if (indexed_) {
    auto it = bundle_index_.find(name);
    return it == bundle_index_.end() ? nullptr : &bundles[it->second];
  }
  for (const auto& b : bundles)
    if (b.name == name) return &b;
  return nullptr;
}

const BundleInfo* Manifest::BundleOfAsset(const std::string& asset) const {
  if (indexed_) {
    auto it = asset_index_.find(asset);
    return it == asset_index_.end() ? nullptr : &bundles[it->second];
  }
  for (const auto& b : bundles)
    for (const auto& a : b.assets)
      if (a == asset) return &b;
  return nullptr;
}

const std::vector<std::string>* Manifest::GroupBundles(const std::string& group) const {
  if (indexed_) {
    auto it = group_index_.find(group);
    return it == group_index_.end() ? nullptr : &groups[it->second].second;
  }
  for (const auto& [name, list] : groups)
    if (name == group) return &list;
  return nullptr;
}

}  // namespace tabla::content
