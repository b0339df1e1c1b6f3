// The render library's part of the engine: its component and asset types in the type registry
// (Camera, BoxCollider, MeshRenderer, Material assets) and the render phase in every world's frame.
//
// Template fields that name assets take resource paths: a MeshRenderer's "materials" is a list of
// paths of Material assets (".asset" files: {"$type": "Material", "shader": NAME, "renderQueue": N,
// "mainTexture": PATH, "floats": {...}, "vectors": {...}, "colors": {...}, "keywords": [...]}).
#pragma once

#include <memory>
#include <string_view>

namespace engine {

class Material;

void RegisterRenderTypes();

// A Material asset by resource path; null with an error log when it is missing or not a material.
std::shared_ptr<Material> LoadMaterial(std::string_view path);

}  // namespace engine
