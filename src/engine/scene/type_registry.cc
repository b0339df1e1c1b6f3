/*
 * Holds the table of named types and uses it to set an object's fields from JSON. Lookups of
 * fields and messages start at the type itself and follow base names upwards. ApplyFields finds a
 * setter for each key and passes it the value with the context, in which the reference functions
 * below can resolve paths to objects of the tree being built.
 */
#include "engine/scene/type_registry.h"

#include <fmt/format.h>

#include <map>

#include "engine/scene/transform.h"

namespace engine {
namespace {

// Made on first use, so types can be registered during static initialization in any order. Map
// entries don't move when others are added, so TypeInfo pointers handed out stay valid.
// std::less<> allows a search by string_view.
std::map<std::string, TypeInfo, std::less<>>& Types() {
  static std::map<std::string, TypeInfo, std::less<>> types;
  return types;
}

}  // namespace

const TypeInfo* TypeInfo::base() const {
  // Looked up by name on each call, so a base may be registered after the types that derive from
  // it. Until then the chain just ends here.
  return base_name.empty() ? nullptr : TypeRegistry::Find(base_name);
}

// The nearest type wins, so a derived type can replace a base's setter by using the same field
// name.
const FieldSetter* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    auto it = t->fields.find(std::string(field));
    if (it != t->fields.end()) return &it->second;
  }
  return nullptr;
}

const MessageHandler* TypeInfo::FindMessage(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    auto it = t->messages.find(std::string(method));
    if (it != t->messages.end()) return &it->second;
  }
  return nullptr;
}

bool TypeInfo::IsA(std::string_view type_name) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t->name == type_name) return true;
  return false;
}

TypeInfo& TypeRegistry::Add(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  // Adding a name again returns the existing entry with its fields and messages, so a type can be
  // extended in several steps.
  if (it == types.end()) it = types.emplace(std::string(name), TypeInfo{}).first;
  it->second.name = std::string(name);
  return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : &it->second;
}

// Stops at the first error; fields set before it keep their new values, so the caller has to
// discard the target, as the template builder does.
void TypeRegistry::ApplyFields(const TypeInfo& type, Object& target, const nlohmann::json& fields,
                               const FieldContext& context) {
  if (!fields.is_object()) throw TypeError(fmt::format("{}: fields must be a JSON object", type.name));
  for (auto& [key, value] : fields.items()) {
    if (key == "$type") continue;
    const FieldSetter* setter = type.FindField(key);
    if (!setter) throw TypeError(fmt::format("{} has no field '{}'", type.name, key));
    try {
      (*setter)(target, value, context);
    } catch (const nlohmann::json::exception& e) {
      throw TypeError(fmt::format("{}.{}: bad value {}: {}", type.name, key, value.dump(), e.what()));
    } catch (const TypeError& e) {
      // Adds the type and field to an error that lacks them, such as one from ResolveReference.
      // The template builder then puts the origin and object path in front.
      throw TypeError(fmt::format("{}.{}: {}", type.name, key, e.what()));
    }
  }
}

GameObject* ResolveReference(const nlohmann::json& value, const FieldContext& context) {
  // Null is a valid reference to nothing and needs no root.
  if (value.is_null()) return nullptr;
  if (!value.is_object() || !value.contains("$ref") || !value["$ref"].is_string())
    throw TypeError("a reference must be {\"$ref\": \"path\"} or null");
  if (!context.root) throw TypeError("references need a template to resolve in");
  const std::string path = value["$ref"].get<std::string>();
  // An empty path means the root itself; Find would search for a child with an empty name. Other
  // paths start below the root and leave its name out.
  if (path.empty()) return context.root;
  Transform* found = context.root->transform()->Find(path);
  if (!found) throw TypeError(fmt::format("no object at '{}' in the template", path));
  return found->gameObject();
}

Object* ResolveObjectReference(const nlohmann::json& value, const FieldContext& context) {
  GameObject* object = ResolveReference(value, context);
  if (!object) return nullptr;
  // By now `value` is known to be an object with a text "$ref", since ResolveReference returns
  // null or throws for everything else.
  auto type = value.find("component");
  if (type == value.end()) return object;
  if (!type->is_string()) throw TypeError("a reference's \"component\" must be a type name");
  Component* component = object->GetComponent(type->get<std::string>());
  // A missing component is an error, not null, so a mistyped name doesn't pass for an empty
  // reference.
  if (!component)
    throw TypeError(fmt::format("no {} on '{}' in the template", type->get<std::string>(),
                                value["$ref"].get<std::string>()));
  return component;
}

}  // namespace engine
