// Every type pb knows in one Lua state: a descriptor pool fed with serialized FileDescriptorSets, and
// the message layouts computed from it on first use.
//
// Loading is all or nothing: a set that does not build adds nothing. Files already loaded are skipped;
// a set that adds files rebuilds the pool, and with it every layout. Hiding a type
// (pb.clear of one type) removes its name from lookups; the layouts of types that hold it as a field
// keep working. Layout references stay valid until the next Clear() or Load().
#pragma once

#include <google/protobuf/descriptor.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/pb/layout.h"

namespace google::protobuf {
class FileDescriptorSet;
}

namespace engine::pb {

// Hash and equality that let string maps be searched with a string_view.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

class Schema {
 public:
  Schema();
  ~Schema();
  Schema(const Schema&) = delete;
  Schema& operator=(const Schema&) = delete;

  // Adds the files of a serialized FileDescriptorSet. On failure nothing is added and *error says why.
  bool Load(std::string_view descriptor_set, std::string* error);
  // Forgets every type.
  void Clear();
  // Forgets one type (message or enum); loading its file again brings it back.
  void Hide(std::string_view name);

  // Names are full names, with or without a leading '.'. Null when unknown or hidden.
  const MessageLayout* FindMessage(std::string_view name);
  const google::protobuf::EnumDescriptor* FindEnum(std::string_view name) const;
  const MessageLayout& Layout(const google::protobuf::Descriptor* descriptor);
  const MessageLayout& Nested(const FieldLayout& field) {
    if (!field.nested) field.nested = &Layout(field.message_type);
    return *field.nested;
  }

  bool IsHidden(std::string_view full_name) const { return hidden_.find(full_name) != hidden_.end(); }

  // Every type that is not hidden, file by file in load order, each message before the types nested in it.
  struct TypeEntry {
    const std::string& full_name;
    const std::string& name;
    bool is_enum;
  };
  void ForEachType(const std::function<void(const TypeEntry&)>& visit) const;

 private:
  bool Rebuild(const google::protobuf::FileDescriptorSet& set, std::string* error);

  std::unique_ptr<google::protobuf::DescriptorPool> pool_;
  std::unique_ptr<google::protobuf::FileDescriptorSet> loaded_;  // every file in the pool, imports first
  std::vector<const google::protobuf::FileDescriptor*> files_;
  std::unordered_map<const google::protobuf::Descriptor*, std::unique_ptr<MessageLayout>> layouts_;
  std::unordered_map<std::string, const MessageLayout*, NameHash, std::equal_to<>> by_name_;
  std::unordered_set<std::string, NameHash, std::equal_to<>> hidden_;
};

// Strips one leading '.'.
inline std::string_view FullName(std::string_view name) {
  return !name.empty() && name[0] == '.' ? name.substr(1) : name;
}

}  // namespace engine::pb
