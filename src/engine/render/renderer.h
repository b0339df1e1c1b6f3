// Renderer and MeshRenderer: components that draw with materials. Shared materials are the assets
// themselves; material()/materials() give the renderer's own instances, copied from the shared ones
// on first access (the copy replaces the shared material in this renderer, as the engines do).
// sortingOrder orders renderers of one queue; a property block overrides material properties for
// this renderer alone (an empty block clears the overrides).
//
// RenderObjectHook: a component on a renderer's object that wants the pre-draw call: the render
// phase calls OnWillRenderObject once for each camera that draws the renderer (enabled, active, its
// layer in the camera's culling mask).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace engine {

class Camera;

class RenderObjectHook {
 public:
  virtual ~RenderObjectHook() = default;
  virtual void OnWillRenderObject(Camera& camera) = 0;
};

class Renderer : public Component {
 public:
  ENGINE_OBJECT_TYPE("Renderer")

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void set_sharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void set_sharedMaterial(std::shared_ptr<Material> material);

  // The renderer's own instance of the first material (null without materials).
  std::shared_ptr<Material> material();
  // Own instances of every material.
  const std::vector<std::shared_ptr<Material>>& materials();

  int sortingOrder = 0;
  std::string sortingLayerName = "Default";

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  const MaterialPropertyBlock& propertyBlock() const { return block_; }
  // Times a property block was applied (tests read the frame order).
  bool HasPropertyBlock() const { return !block_.isEmpty(); }

  bool isVisible() const { return visible_; }

 private:
  friend class Camera;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;
  MaterialPropertyBlock block_;
  bool visible_ = false;
};

class MeshRenderer final : public Renderer {
 public:
  ENGINE_OBJECT_TYPE("MeshRenderer")
};

}  // namespace engine
