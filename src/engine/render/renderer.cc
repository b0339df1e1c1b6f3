/*
 * Swaps shared materials for private copies the first time a caller asks for the renderer's own,
 * with instanced_ as one flag per slot that must keep the same length as materials_.
 */
#include "engine/render/renderer.h"

namespace engine {

// Clearing the flags makes the next material() or materials() call copy the new assets.
void Renderer::set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  instanced_.assign(materials_.size(), false);
}

void Renderer::set_sharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    instanced_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    instanced_[0] = false;
  }
}

std::shared_ptr<Material> Renderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  // Copying only once keeps changes made through an instance returned earlier.
  if (!instanced_[0]) {
    materials_[0] = Material::Copy(*materials_[0]);
    materials_[0]->set_name(materials_[0]->name() + " (Instance)");
    instanced_[0] = true;
  }
  return materials_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  for (size_t i = 0; i < materials_.size(); ++i) {
    // Null slots stay null and unflagged, so indexes still match.
    if (instanced_[i] || !materials_[i]) continue;
    materials_[i] = Material::Copy(*materials_[i]);
    materials_[i]->set_name(materials_[i]->name() + " (Instance)");
    instanced_[i] = true;
  }
  return materials_;
}

}  // namespace engine
