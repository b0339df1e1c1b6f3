/*
 * Turns a JSON object that maps bundle names to lists of dependency names into a manifest, and
 * answers queries on it. Parse fills bundles_, which the queries search from the front; the full
 * dependency query repeats the direct one.
 */
#include "engine/bundle/asset_bundle_manifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view json_text,
                                                                std::string* error) {
  // The false argument disables exceptions, so bad text yields a discarded value. ordered_json
  // keeps the text's key order, which GetAllAssetBundles returns.
  auto json = nlohmann::ordered_json::parse(json_text, nullptr, false);
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  if (json.is_discarded() || !json.is_object()) return fail("the manifest is not a JSON object");
  auto manifest = std::make_shared<AssetBundleManifest>();
  manifest->set_name("AssetBundleManifest");
  for (const auto& [name, deps] : json.items()) {
    if (!deps.is_array()) return fail("the dependencies of '" + name + "' are not a list");
    std::vector<std::string> list;
    for (const auto& dep : deps) {
      if (!dep.is_string()) return fail("a dependency of '" + name + "' is not a text");
      list.push_back(dep.get<std::string>());
    }
    manifest->bundles_.emplace_back(name, std::move(list));
  }
  return manifest;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& entry : bundles_) names.push_back(entry.first);
  return names;
}

// An unknown bundle gives an empty list, just like one without dependencies.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  for (const auto& [name, deps] : bundles_)
    if (name == bundle) return deps;
  return {};
}

// Depth first, each name once: A needing B and C, with B needing D, gives B, D, C. Seeding seen
// with the bundle itself ends cycles and keeps it out of its own list.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  std::vector<std::string> out;
  std::vector<std::string> seen{std::string(bundle)};
  auto visit = [&](auto& self, std::string_view of) -> void {
    for (const auto& dep : GetDirectDependencies(of)) {
      if (std::find(seen.begin(), seen.end(), dep) != seen.end()) continue;
      seen.push_back(dep);
      out.push_back(dep);
      self(self, dep);
    }
  };
  visit(visit, bundle);
  return out;
}

}  // namespace engine
