// Reads a serialized FileDescriptorSet (what protoc --descriptor_set_out and protoc.lua write) into plain
// definitions, without building anything: the schema checks and adds them.
//
// Only what encoding and decoding need is kept; unknown fields are skipped. Malformed bytes stop the
// read with the 1-based offset of the value that could not be read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::pb {

// Field types by their descriptor numbers; kNone when the descriptor gives none.
enum class FieldType : uint8_t {
  kNone = 0,
  kDouble = 1,
  kFloat = 2,
  kInt64 = 3,
  kUint64 = 4,
  kInt32 = 5,
  kFixed64 = 6,
  kFixed32 = 7,
  kBool = 8,
  kString = 9,
  kGroup = 10,
  kMessage = 11,
  kBytes = 12,
  kUint32 = 13,
  kEnum = 14,
  kSfixed32 = 15,
  kSfixed64 = 16,
  kSint32 = 17,
  kSint64 = 18,
};

enum class Label : uint8_t { kOptional = 1, kRequired = 2, kRepeated = 3 };

struct FieldDef {
  std::string name;
  std::string extendee;
  std::string type_name;
  std::optional<std::string> default_value;
  int64_t number = 0;
  int64_t label = 1;
  int64_t type = 0;
  int64_t oneof_index = -1;
  std::optional<bool> packed;
  bool proto3_optional = false;
};

struct EnumDef {
  std::string name;
  std::vector<std::pair<std::string, int32_t>> values;
  std::string_view bytes;  // the EnumDescriptorProto as it stands in the set
};

struct MessageDef {
  std::string name;
  std::vector<FieldDef> fields;
  std::vector<FieldDef> extensions;
  std::vector<MessageDef> nested;
  std::vector<EnumDef> enums;
  std::vector<std::string> oneofs;
  bool map_entry = false;
  std::string_view bytes;  // the DescriptorProto as it stands in the set
};

struct FileDef {
  std::string name;
  std::string package;
  std::string syntax;
  std::vector<MessageDef> messages;
  std::vector<EnumDef> enums;
  std::vector<FieldDef> extensions;
};

// Reads the set; on malformed bytes returns false with *error_offset the 1-based offset of the fault.
// The definitions point into `bytes`.
bool ReadDescriptorSet(std::string_view bytes, std::vector<FileDef>* files, size_t* error_offset);

}  // namespace engine::pb
