#include "engine/render/material.h"

#include "engine/render/shader.h"

namespace engine {
namespace {

template <class T>
T Get(const std::map<std::string, MaterialValue, std::less<>>& values, std::string_view name) {
  auto it = values.find(name);
  if (it == values.end()) return T{};
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return T{};
}

}  // namespace

float MaterialProperties::GetFloat(std::string_view name) const {
  return Get<float>(values_, name);
}
Vector4 MaterialProperties::GetVector(std::string_view name) const {
  return Get<Vector4>(values_, name);
}
Color MaterialProperties::GetColor(std::string_view name) const {
  return Get<Color>(values_, name);
}
Matrix4x4 MaterialProperties::GetMatrix(std::string_view name) const {
  return Get<Matrix4x4>(values_, name);
}
std::shared_ptr<Object> MaterialProperties::GetTexture(std::string_view name) const {
  return Get<std::shared_ptr<Object>>(values_, name);
}

Material::Material(Shader* shader, std::string name) : Object(std::move(name)), shader_(shader) {}

std::shared_ptr<Material> Material::Copy(const Material& source) {
  auto copy = std::make_shared<Material>(source.shader_, source.name());
  static_cast<MaterialProperties&>(*copy) = source;
  copy->render_queue_ = source.render_queue_;
  copy->main_texture_ = source.main_texture_;
  copy->keywords_ = source.keywords_;
  copy->hideFlags = source.hideFlags;
  return copy;
}

int Material::renderQueue() const {
  if (render_queue_ >= 0) return render_queue_;
  return shader_ ? shader_->renderQueue() : 3000;
}

void Material::DisableKeyword(std::string_view keyword) {
  keywords_.erase(std::string(keyword));
}

}  // namespace engine
