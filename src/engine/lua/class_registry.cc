#include "engine/lua/class_registry.h"

namespace engine::lua {

ClassInfo* ClassRegistry::Find(const void* key) const {
  auto it = by_key_.find(key);
  return it == by_key_.end() ? nullptr : it->second.get();
}

ClassInfo* ClassRegistry::FindByType(std::type_index type) const {
  auto it = by_type_.find(type);
  return it == by_type_.end() ? nullptr : it->second;
}

ClassInfo& ClassRegistry::Add(const void* key, std::type_index type, ClassKind kind, std::string name) {
  auto info = std::make_unique<ClassInfo>();
  info->name = std::move(name);
  info->key = key;
  info->kind = kind;
  ClassInfo& result = *info;
  by_key_[key] = std::move(info);
  by_type_[type] = &result;
  return result;
}

}  // namespace engine::lua
