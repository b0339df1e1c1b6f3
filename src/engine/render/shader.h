// Shader: a named stand-in for a content shader. Headless there is no program: a shader is its name,
// whether it is supported and the render queue materials take when they set none (2000 opaque, 3000
// transparent). Shader::Find looks a name up in the registry; Register adds names (the engine's own
// at start: "Unlit/Transparent Colored" and the other UI shaders the toolkit uses; apps register
// their content shaders through the setting "player.shaders", an object of name to queue).
// Shaders live for the process. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/object.h"

namespace engine {

class Shader final : public Object {
 public:
  ENGINE_OBJECT_TYPE("Shader")

  Shader(std::string name, int render_queue, bool supported);

  // Null when no shader of that name is registered.
  static Shader* Find(std::string_view name);
  // Registers (or updates) a shader; returns it.
  static Shader* Register(std::string name, int render_queue = 3000, bool supported = true);
  // Registers the built-in names and those of the setting "player.shaders" (once per settings).
  static void RegisterDefaults();

  bool isSupported() const { return supported_; }
  int renderQueue() const { return render_queue_; }
  // The process-wide id of a property name (the same name always gives the same id).
  static int PropertyToID(std::string_view name);
  static std::string PropertyName(int id);

 private:
  int render_queue_;
  bool supported_;
};

}  // namespace engine
