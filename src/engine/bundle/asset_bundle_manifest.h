// AssetBundleManifest: the dependencies between bundles, read from a JSON object that names each
// bundle's direct dependencies in order:
//
//   {"ui_main": ["ui_base", "fonts"], "ui_base": ["fonts"], "fonts": []}
//
// GetAllDependencies walks depth first in the listed order (a dependency, then its own), each bundle
// once, never the bundle itself; a cycle ends the walk on that branch. Bundles keep the file's order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class AssetBundleManifest final : public Object {
 public:
  ENGINE_OBJECT_TYPE("AssetBundleManifest")

  // Null (and *error says why) unless the text is an object of arrays of texts.
  static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json_text, std::string* error);

  std::vector<std::string> GetAllAssetBundles() const;
  // Empty for an unknown bundle.
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

 private:
  std::vector<std::pair<std::string, std::vector<std::string>>> bundles_;
};

}  // namespace engine
