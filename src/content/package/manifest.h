// The content's version records, as the publisher writes them and the package reads them.
//
// version.json, the signed entry point under the content URL:
//   {"revision": 12, "manifest": "manifest_r12.json", "size": 2048, "sha256": "<hex>"}
// with version.json.sig beside it: the raw 64-byte Ed25519 signature of version.json's bytes.
//
// manifest_r<N>.json: the bundles in order (each a zip of assets named by full path, stored as
// bundles/<sha256>.bundle) and the download groups:
//   {"revision": 12,
//    "bundles": [{"name": "lua", "size": 1234, "sha256": "<hex>", "assets":
//    ["Assets/Scripts_lua/Main.lua"]}], "groups": {"core": ["lua"]}}
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tabla::content {

struct VersionFile {
  int revision = 0;
  std::string manifest;
  std::int64_t size = 0;
  std::string sha256;

  // Nullopt (and *error says why) for anything but the object above with a plain file name.
  static std::optional<VersionFile> Parse(const std::string& text, std::string* error);
  std::string ToJson() const;
};

struct BundleInfo {
  std::string name;
  std::int64_t size = 0;
  std::string sha256;  // lower-case hex, also the file's name
  std::vector<std::string> assets;

  std::string FileName() const { return sha256 + ".bundle"; }
};

struct Manifest {
  int revision = 0;
  std::vector<BundleInfo> bundles;
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;  // in file order

  // Nullopt (and *error says why) unless every bundle has a name, a size >= 0, a 64-digit hex digest
  // and a list of asset paths, and every group names known bundles.
  static std::optional<Manifest> Parse(const std::string& text, std::string* error);
  std::string ToJson() const;

  const BundleInfo* FindBundle(const std::string& name) const;
  // The first bundle (in order) that lists the asset.
  const BundleInfo* BundleOfAsset(const std::string& asset) const;
  const std::vector<std::string>* GroupBundles(const std::string& group) const;

  // Makes the three lookups above constant time (Parse does it); call it again after changing the
  // lists. Without it they search the lists.
  void BuildIndex();

 private:
  std::unordered_map<std::string, size_t> bundle_index_, asset_index_, group_index_;
  bool indexed_ = false;
};

bool IsHexDigest(const std::string& text);

}  // namespace tabla::content
