// Turns the bytes of a bundle entry into an engine object by the entry's extension (see
// asset_bundle.h for the table).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

// Null (and *error says why) when the bytes are not what the extension promises.
std::shared_ptr<Object> DecodeBundleAsset(std::string_view entry_path, std::string bytes, std::string* error);

// The file name of an entry path without its extension ("Assets/UI/Main.prefab" -> "Main").
std::string ShortAssetName(std::string_view entry_path);

}  // namespace engine
