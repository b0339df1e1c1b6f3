// The content publisher: turns a content folder into the tree the asset package downloads.
//
// The folder holds Assets/... and publish.json:
//   {"bundles": [{"name": "lua", "patterns": ["Assets/Scripts_lua/**"]}, ...],
//    "groups": {"core": ["lua"]},
//    "version": "1.0.0", "minVersion": "1.0.0", "downloadURL": ""}
// A pattern matches full asset paths: "*" within one folder name, "**" across folders. Each asset
// goes to the first bundle whose pattern matches; an asset no pattern matches gets a bundle of its
// own (named after its path). Every group must be one of GroupInfoConfig.asset's (when the content
// has that asset), and every bundle a group names must exist.
//
// The tree: bundles/<sha256>.bundle (zips with sorted entries and fixed dates, so that an unchanged
// bundle keeps its name), manifest_r<N>.json, version.json and version.json.sig (Ed25519 over
// version.json), and the version answer version/upgrade/client_update_config. When the bundles and
// groups equal the published ones nothing but the version answer is rewritten and the revision stays.
// Every file is written under a temporary name and renamed, bundles first, the version answer last;
// nothing is deleted. With a built-in folder the revision's manifest and bundles are also copied
// there (as StreamingAssets/Bundles of a build).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tabla::publish {

struct PublishOptions {
  std::filesystem::path in;
  std::filesystem::path out;
  std::filesystem::path key;      // PEM private key
  std::string base_url;           // the content URL the version answer names (VDic)
  std::filesystem::path builtin;  // optional
};

struct PublishResult {
  int revision = 0;
  bool changed = false;
};

// Throws std::runtime_error with a clear message on any problem.
PublishResult Publish(const PublishOptions& options);

// Writes a new Ed25519 private key (PEM, mode 0600) and returns its public key: the raw 32 bytes in
// base64, the form of the setting content.publicKey. The public key also goes to <key>.pub.
std::string GenerateKey(const std::filesystem::path& key);

// A deterministic zip of the entries (name -> bytes), sorted by name.
std::string BuildBundle(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace tabla::publish
