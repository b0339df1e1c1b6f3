// How one message type is read and written, computed once from its descriptor: its fields in number
// order with their Lua keys, wire types and labels, its oneofs, and a lookup by field number.
#pragma once

#include <google/protobuf/descriptor.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/pb/wire.h"

namespace engine::pb {

// Messages nest at most this deep, on the wire and in Lua tables.
inline constexpr int kMaxDepth = 100;

class MessageLayout;

struct FieldLayout {
  const google::protobuf::FieldDescriptor* descriptor = nullptr;
  std::string name;
  uint32_t number = 0;
  google::protobuf::FieldDescriptor::Type type = google::protobuf::FieldDescriptor::TYPE_INT32;
  WireType wire_type = WireType::kVarint;  // of one value
  bool repeated = false;
  bool packed = false;             // written as one length-delimited run
  bool packable = false;           // a numeric scalar: runs are read whether or not it is packed
  bool map = false;                // message_type is the map entry (key is field 1, value field 2)
  bool implicit_presence = false;  // proto3 singular: its zero value is left out
  int oneof = -1;                  // index into MessageLayout::oneofs()
  const google::protobuf::EnumDescriptor* enum_type = nullptr;
  const google::protobuf::Descriptor* message_type = nullptr;  // messages, groups and map entries
  // message_type's layout, filled in by Schema::Nested on first use.
  mutable const MessageLayout* nested = nullptr;
};

class MessageLayout {
 public:
  explicit MessageLayout(const google::protobuf::Descriptor* descriptor);
  MessageLayout(const MessageLayout&) = delete;
  MessageLayout& operator=(const MessageLayout&) = delete;

  const google::protobuf::Descriptor* descriptor() const { return descriptor_; }
  const std::string& name() const { return descriptor_->full_name(); }
  const std::vector<FieldLayout>& fields() const { return fields_; }
  const FieldLayout* FindByNumber(uint32_t number) const;
  // How many keys a decoded table of this type is made with room for.
  int expected_keys() const { return fields_.size() < 32 ? static_cast<int>(fields_.size()) : 32; }
  // For each oneof that is not a proto3 "optional", the indices into fields() of its members.
  const std::vector<std::vector<int>>& oneofs() const { return oneofs_; }

 private:
  const google::protobuf::Descriptor* descriptor_;
  std::vector<FieldLayout> fields_;
  std::vector<int32_t> index_by_number_;  // number -> index into fields_ + 1, for small numbers
  std::vector<std::vector<int>> oneofs_;
};

WireType WireTypeOf(google::protobuf::FieldDescriptor::Type type);

}  // namespace engine::pb
