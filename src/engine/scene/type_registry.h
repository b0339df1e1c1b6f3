// The type registry: components and data assets created by type name, with field values set from
// JSON, so that templates, scenes and data assets can be described in files.
//
//   TypeRegistry::AddComponent<Heartbeat>().Field("interval", &Heartbeat::interval);
//   TypeRegistry::AddAsset<ChannelData>().Field("ChannelID", &ChannelData::ChannelID);
//
// A field of type Handle<GameObject> or Handle<SomeComponent> takes {"$ref": "path"}: a path of child
// names from the root of the template being built ("" is the root itself). A Handle<Object> field
// takes the same, with an optional "component" type name to reference a component there. Registration is
// explicit (each layer has a Register...Types function) so that nothing depends on static initialisers.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/base/json_math.h"
#include "engine/scene/object.h"

namespace engine {

class Component;
class GameObject;

class TypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FieldContext {
  GameObject* root = nullptr;  // the template instance being built; null for data assets
};

using FieldSetter =
    std::function<void(Object& target, const nlohmann::json& value, const FieldContext& context)>;
// A message's argument: a text (the platform's messages) or an engine object (tween callbacks).
struct MessageArgument {
  const std::string* text = nullptr;
  Object* object = nullptr;
};
using MessageHandler = std::function<void(Component& target, const MessageArgument& argument)>;

struct TypeInfo {
  std::string name;
  std::string base_name;
  std::function<std::unique_ptr<Component>()> create_component;
  std::function<std::shared_ptr<Object>()> create_asset;
  std::unordered_map<std::string, FieldSetter> fields;
  std::unordered_map<std::string, MessageHandler> messages;

  const TypeInfo* base() const;
  const FieldSetter* FindField(std::string_view field) const;
  const MessageHandler* FindMessage(std::string_view method) const;
  // This type or one of its bases is named `type_name`.
  bool IsA(std::string_view type_name) const;
};

// Resolves {"$ref": path} inside the template being built; throws TypeError when it is missing.
GameObject* ResolveReference(const nlohmann::json& value, const FieldContext& context);
// The same for a field of any engine object: {"$ref": path} is the scene object there,
// {"$ref": path, "component": "TypeName"} its first component of that registered type.
Object* ResolveObjectReference(const nlohmann::json& value, const FieldContext& context);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Fields and messages of the registered type B apply to T too.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base_name = std::string(B::kTypeName);
    return *this;
  }

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    info_.fields[std::move(name)] = [member](Object& target, const nlohmann::json& value,
                                             const FieldContext& ctx) {
      Assign(static_cast<T&>(target).*member, value, ctx);
    };
    return *this;
  }

  TypeBuilder& Setter(std::string name,
                      std::function<void(T&, const nlohmann::json&, const FieldContext&)> fn) {
    info_.fields[std::move(name)] = [fn = std::move(fn)](Object& target, const nlohmann::json& value,
                                                         const FieldContext& ctx) {
      fn(static_cast<T&>(target), value, ctx);
    };
    return *this;
  }

  // A message that takes a text; sent with an object it receives the empty text.
  TypeBuilder& Message(std::string method, void (T::*fn)(const std::string&)) {
    info_.messages[std::move(method)] = [fn](Component& target, const MessageArgument& argument) {
      static const std::string empty;
      (static_cast<T&>(target).*fn)(argument.text ? *argument.text : empty);
    };
    return *this;
  }
  // A message that takes an engine object; sent with a text it receives null.
  TypeBuilder& Message(std::string method, void (T::*fn)(Object*)) {
    info_.messages[std::move(method)] = [fn](Component& target, const MessageArgument& argument) {
      (static_cast<T&>(target).*fn)(argument.object);
    };
    return *this;
  }

 private:
  template <class M>
  static void Assign(M& out, const nlohmann::json& value, const FieldContext& ctx);

  TypeInfo& info_;
};

class TypeRegistry {
 public:
  template <class T>
  static TypeBuilder<T> AddComponent() {
    TypeInfo& info = Add(T::kTypeName);
    info.create_component = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    return TypeBuilder<T>(info);
  }

  template <class T>
  static TypeBuilder<T> AddAsset() {
    TypeInfo& info = Add(T::kTypeName);
    info.create_asset = [] { return std::shared_ptr<Object>(std::make_shared<T>()); };
    return TypeBuilder<T>(info);
  }

  // A type known by name only (a base whose fields derived types share).
  template <class T>
  static TypeBuilder<T> AddAbstract() {
    return TypeBuilder<T>(Add(T::kTypeName));
  }

  static const TypeInfo* Find(std::string_view name);

  // Sets every field in `fields` (an object of name to value) on `target`; "$type" is skipped.
  // Throws TypeError naming the field for an unknown field or a bad value.
  static void ApplyFields(const TypeInfo& type, Object& target, const nlohmann::json& fields,
                          const FieldContext& context);

 private:
  static TypeInfo& Add(std::string_view name);
};

template <class H>
struct IsHandle : std::false_type {};
template <class U>
struct IsHandle<Handle<U>> : std::true_type {
  using Target = U;
};

}  // namespace engine

#include "engine/scene/component.h"

namespace engine {

template <class T>
template <class M>
void TypeBuilder<T>::Assign(M& out, const nlohmann::json& value, const FieldContext& ctx) {
  if constexpr (IsHandle<M>::value) {
    using U = typename IsHandle<M>::Target;
    if constexpr (std::is_same_v<U, Object>) {
      out = M(ResolveObjectReference(value, ctx));
    } else if constexpr (std::is_same_v<U, GameObject>) {
      out = M(ResolveReference(value, ctx));
    } else {
      GameObject* object = ResolveReference(value, ctx);
      out = M(object ? object->template GetComponent<U>() : nullptr);
    }
  } else {
    out = value.get<M>();
  }
}

}  // namespace engine
