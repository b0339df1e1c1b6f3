// Every type pb knows in one state: messages and enums by full name (with the leading '.'), loaded from
// serialized FileDescriptorSets.
//
// Loading is all or nothing: a set with a malformed or unusable definition adds nothing. A type defined
// again the same way is left as it is, whichever file it comes in; defined differently, the set is
// refused. Fields name their message and enum types, which are looked up by name when a type is first
// used after a change, so files may come in any order. Extensions join their extended type whenever it
// is defined. pb.clear of a type removes it; fields of that type are then skipped as unknown fields.
//
// Layout references stay valid until the next change (Load, Clear, ClearType, ClearField).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/pb/descriptor.h"
#include "engine/pb/wire.h"

namespace engine::pb {

// Messages nest at most this deep, on the wire and in Lua tables.
inline constexpr int kMaxDepth = 100;

// Hash and equality that let string maps be searched with a string_view.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Field {
  std::string name;
  std::string type_name;  // full name of the message or enum type, "" for scalars
  std::optional<std::string> default_value;
  uint32_t number = 0;
  FieldType type = FieldType::kNone;  // kNone: the named type decides between message and enum
  Label label = Label::kOptional;
  int oneof = -1;
  std::optional<bool> packed;
  bool proto3_optional = false;

  bool SameAs(const Field& other) const;
};

struct Type;

// A field as encode and decode use it, with its type looked up.
struct Slot {
  const Field* field = nullptr;
  const Type* target = nullptr;  // the message or enum type; null for scalars or when not loaded
  FieldType type = FieldType::kNone;
  WireType wire = WireType::kVarint;  // of one value
  bool repeated = false;
  bool packed = false;             // written as one length-delimited run
  bool packable = false;           // a numeric scalar: runs are read whether or not it is packed
  bool map = false;                // target is a map entry (key field 1, value field 2)
  bool implicit_presence = false;  // proto3 singular: its zero value is left out
  bool skipped = false;            // its type was removed by pb.clear: treated as an unknown field
  int oneof = -1;                  // index into Layout::oneofs

  bool is_message() const { return type == FieldType::kMessage || type == FieldType::kGroup; }
};

struct Layout {
  std::vector<Slot> slots;     // by field number
  std::vector<int32_t> dense;  // number -> index into slots + 1, for small numbers
  struct Oneof {
    std::string name;
    std::vector<int> members;  // indices into slots
  };
  std::vector<Oneof> oneofs;

  const Slot* Find(uint32_t number) const;
  const Slot* Find(std::string_view name) const;
};

struct Type {
  std::string name;  // ".pkg.Outer.Inner"
  std::string basename;
  bool is_enum = false;
  bool proto3 = false;
  bool map_entry = false;
  std::vector<Field> fields;  // as declared
  std::vector<std::string> oneofs;
  std::vector<std::pair<std::string, int32_t>> values;  // of an enum, as declared
  std::string signature;                                // what makes two definitions the same
  uint64_t order = 0;                                   // when it was loaded
  std::unordered_set<std::string> removed_fields;

  mutable uint64_t layout_generation = 0;
  mutable std::unique_ptr<Layout> layout;
};

// What Load gives back: the 1-based offset of malformed bytes, or a text for an unusable definition.
struct LoadError {
  size_t offset = 0;
  std::string message;
};

WireType WireTypeOf(FieldType type);
const char* TypeName(FieldType type);  // "int32", "message", ...

class Schema {
 public:
  Schema();
  ~Schema();
  Schema(const Schema&) = delete;
  Schema& operator=(const Schema&) = delete;

  bool Load(std::string_view descriptor_set, LoadError* error);
  void Clear();
  void ClearType(std::string_view name);
  void ClearField(std::string_view type, std::string_view field);

  // By full name, with or without the leading '.'.
  const Type* Find(std::string_view name) const;
  const Layout& LayoutOf(const Type& type);

  // Every type in load order.
  void ForEachType(const std::function<void(const Type&)>& visit) const;
  // Changes whenever a change may have dropped or moved a type or layout.
  uint64_t generation() const { return generation_; }

 private:
  struct Extension {
    std::string extendee;
    Field field;
  };
  class Builder;

  std::unordered_map<std::string, std::unique_ptr<Type>, NameHash, std::equal_to<>> types_;
  std::unordered_map<std::string, std::vector<Field>, NameHash, std::equal_to<>> extensions_;
  std::unordered_set<std::string, NameHash, std::equal_to<>> cleared_;
  uint64_t next_order_ = 1;
  uint64_t generation_ = 1;
};

}  // namespace engine::pb
