// Material: a shader with a render queue and typed properties (floats, vectors, colours, textures,
// matrices) and keywords. renderQueue -1 means "the shader's queue"; reading gives the effective
// queue. Copies (Material(const Material&) through Copy) take everything but the instance id.
//
// MaterialPropertyBlock: per-renderer property overrides; an empty block clears them.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "engine/base/color.h"
#include "engine/base/matrix4x4.h"
#include "engine/base/vector.h"
#include "engine/scene/object.h"

namespace engine {

class Shader;

using MaterialValue = std::variant<float, Vector4, Color, Matrix4x4, std::shared_ptr<Object>>;

// Typed properties by name; shared by materials and property blocks.
class MaterialProperties {
 public:
  void SetFloat(std::string_view name, float value) { values_[std::string(name)] = value; }
  void SetVector(std::string_view name, const Vector4& value) { values_[std::string(name)] = value; }
  void SetColor(std::string_view name, const Color& value) { values_[std::string(name)] = value; }
  void SetMatrix(std::string_view name, const Matrix4x4& value) { values_[std::string(name)] = value; }
  void SetTexture(std::string_view name, std::shared_ptr<Object> texture) {
    values_[std::string(name)] = std::move(texture);
  }
  bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
  // 0, zero or null when absent or of another type.
  float GetFloat(std::string_view name) const;
  Vector4 GetVector(std::string_view name) const;
  Color GetColor(std::string_view name) const;
  Matrix4x4 GetMatrix(std::string_view name) const;
  std::shared_ptr<Object> GetTexture(std::string_view name) const;
  void Clear() { values_.clear(); }
  bool empty() const { return values_.empty(); }
  const std::map<std::string, MaterialValue, std::less<>>& values() const { return values_; }

 private:
  std::map<std::string, MaterialValue, std::less<>> values_;
};

class Material final : public Object, public MaterialProperties {
 public:
  ENGINE_OBJECT_TYPE("Material")

  Material() : Material(nullptr) {}
  explicit Material(Shader* shader, std::string name = {});
  // A copy of `source`, named as it.
  static std::shared_ptr<Material> Copy(const Material& source);

  Shader* shader() const { return shader_; }
  void set_shader(Shader* shader) { shader_ = shader; }
  // The set queue, or the shader's when -1 (3000 without a shader).
  int renderQueue() const;
  void set_renderQueue(int queue) { render_queue_ = queue; }
  int rawRenderQueue() const { return render_queue_; }

  const std::shared_ptr<Object>& mainTexture() const { return main_texture_; }
  void set_mainTexture(std::shared_ptr<Object> texture) { SetTexture("_MainTex", std::move(texture)); }
  // As the properties' SetTexture; "_MainTex" is also the main texture.
  void SetTexture(std::string_view name, std::shared_ptr<Object> texture) {
    if (name == "_MainTex") main_texture_ = texture;
    MaterialProperties::SetTexture(name, std::move(texture));
  }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.count(std::string(keyword)) > 0; }
  const std::set<std::string>& keywords() const { return keywords_; }

  // Object flags as the engine numbers them (60: kept, not saved, not unloaded).
  int hideFlags = 0;

 private:
  Shader* shader_;
  std::shared_ptr<Object> main_texture_;
  int render_queue_ = -1;
  std::set<std::string> keywords_;
};

class MaterialPropertyBlock : public MaterialProperties {
 public:
  bool isEmpty() const { return empty(); }
};

}  // namespace engine
