#include "engine/render/render_types.h"

#include "engine/assets/resources.h"
#include "engine/base/log.h"
#include "engine/render/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

using json = nlohmann::json;

void SetShader(Material& m, const json& value, const FieldContext&) {
  auto name = value.get<std::string>();
  Shader* shader = Shader::Find(name);
  if (!shader) throw TypeError("no shader named '" + name + "'");
  m.set_shader(shader);
}

}  // namespace

std::shared_ptr<Material> LoadMaterial(std::string_view path) {
  auto asset = Resources::LoadAsset(path);
  auto material = std::dynamic_pointer_cast<Material>(asset);
  if (!material) Log::Error("Material '" + std::string(path) + "' " + (asset ? "is not a material" : "not found"));
  return material;
}

void RegisterRenderTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  Shader::RegisterDefaults();
  TypeRegistry::AddComponent<Camera>()
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("rect", &Camera::rect)
      .Field("clearFlags", &Camera::clearFlags)
      .Field("backgroundColor", &Camera::backgroundColor);
  TypeRegistry::AddAbstract<Collider>().Field("isTrigger", &Collider::isTrigger);
  TypeRegistry::AddComponent<BoxCollider>()
      .Base<Collider>()
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size)
      .Setter("enabled", [](BoxCollider& c, const json& v, const FieldContext&) { c.set_enabled(v.get<bool>()); });
  TypeRegistry::AddAbstract<Renderer>()
      .Field("sortingOrder", &Renderer::sortingOrder)
      .Field("sortingLayerName", &Renderer::sortingLayerName)
      .Setter("materials", [](Renderer& r, const json& v, const FieldContext&) {
        std::vector<std::shared_ptr<Material>> materials;
        for (auto& path : v) {
          auto m = LoadMaterial(path.get<std::string>());
          if (!m) throw TypeError("material '" + path.get<std::string>() + "' does not load");
          materials.push_back(std::move(m));
        }
        r.set_sharedMaterials(std::move(materials));
      });
  TypeRegistry::AddComponent<MeshRenderer>().Base<Renderer>();
  TypeRegistry::AddAsset<Material>()
      .Setter("shader", &SetShader)
      .Setter("renderQueue", [](Material& m, const json& v, const FieldContext&) { m.set_renderQueue(v.get<int>()); })
      .Setter("mainTexture",
              [](Material& m, const json& v, const FieldContext&) {
                auto path = v.get<std::string>();
                auto texture = Resources::LoadTexture(path);
                if (!texture) throw TypeError("texture '" + path + "' does not load");
                m.set_mainTexture(texture);
              })
      .Setter("floats",
              [](Material& m, const json& v, const FieldContext&) {
                for (auto& [k, x] : v.items()) m.SetFloat(k, x.get<float>());
              })
      .Setter("vectors",
              [](Material& m, const json& v, const FieldContext&) {
                for (auto& [k, x] : v.items()) m.SetVector(k, x.get<Vector4>());
              })
      .Setter("colors",
              [](Material& m, const json& v, const FieldContext&) {
                for (auto& [k, x] : v.items()) m.SetColor(k, x.get<Color>());
              })
      .Setter("keywords", [](Material& m, const json& v, const FieldContext&) {
        for (auto& k : v) m.EnableKeyword(k.get<std::string>());
      });
  World::AddFrameHook(FramePhase::kRender, &Camera::RenderAll);
}

}  // namespace engine
