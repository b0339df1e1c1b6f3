// The content's records from any bytes: version.json, a manifest and a bundle manifest parse or
// refuse, and whatever parses answers its lookups (dependency walks included) without fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/package/manifest.h"
#include "engine/bundle/asset_bundle_manifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  if (auto version = tabla::content::VersionFile::Parse(text, &error)) (void)version->ToJson();
  if (auto manifest = tabla::content::Manifest::Parse(text, &error)) {
    for (const auto& b : manifest->bundles) {
      (void)manifest->FindBundle(b.name);
      for (const auto& a : b.assets) (void)manifest->BundleOfAsset(a);
    }
    for (const auto& [group, bundles] : manifest->groups) (void)manifest->GroupBundles(group);
    (void)manifest->ToJson();
  }
  if (auto deps = engine::AssetBundleManifest::Parse(text, &error))
    for (const auto& name : deps->GetAllAssetBundles()) (void)deps->GetAllDependencies(name);
  return 0;
}
