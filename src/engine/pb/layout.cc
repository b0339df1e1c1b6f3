/*
 * Copies what encoding and decoding need from a message descriptor into a flat list sorted by
 * field number, then builds the number lookup and the oneof member lists as indices into that
 * list. FindByNumber answers small numbers from a direct table and the rest by binary search.
 */
#include "engine/pb/layout.h"

#include <algorithm>

namespace engine::pb {
namespace {

using google::protobuf::FieldDescriptor;

// Caps the direct table, so one field with a huge number cannot make it huge.
constexpr uint32_t kDenseNumberLimit = 1024;

FieldLayout MakeField(const FieldDescriptor* f) {
  FieldLayout field;
  field.descriptor = f;
  field.name = f->name();
  field.number = static_cast<uint32_t>(f->number());
  field.type = f->type();
  field.wire_type = WireTypeOf(f->type());
  field.repeated = f->is_repeated();
  field.packed = f->is_packed();
  field.packable = f->is_packable();
  field.map = f->is_map();
  // Repeated fields have no presence either, so they are excluded explicitly.
  field.implicit_presence = !f->has_presence() && !f->is_repeated();
  if (f->type() == FieldDescriptor::TYPE_ENUM) field.enum_type = f->enum_type();
  if (f->type() == FieldDescriptor::TYPE_MESSAGE || f->type() == FieldDescriptor::TYPE_GROUP)
    field.message_type = f->message_type();
  return field;
}

}  // namespace

WireType WireTypeOf(FieldDescriptor::Type type) {
  switch (type) {
    case FieldDescriptor::TYPE_DOUBLE:
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
      return WireType::kFixed64;
    case FieldDescriptor::TYPE_FLOAT:
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
      return WireType::kFixed32;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE:
      return WireType::kLength;
    case FieldDescriptor::TYPE_GROUP:
      return WireType::kStartGroup;
    default:
      return WireType::kVarint;
  }
}

MessageLayout::MessageLayout(const google::protobuf::Descriptor* descriptor) : descriptor_(descriptor) {
  fields_.reserve(static_cast<size_t>(descriptor->field_count()));
  for (int i = 0; i < descriptor->field_count(); ++i) fields_.push_back(MakeField(descriptor->field(i)));
  // Must come before the steps below: they store positions in fields_, and the binary search
  // relies on this order.
  std::sort(fields_.begin(), fields_.end(),
            [](const FieldLayout& a, const FieldLayout& b) { return a.number < b.number; });

  uint32_t dense = 0;
  // Ends as the highest number under the limit plus one. Fields 1, 5 and 2000 give 6, and a table
  // of 0, 1, 0, 0, 0, 2; 2000 is left to the search.
  for (const FieldLayout& f : fields_)
    if (f.number < kDenseNumberLimit) dense = f.number + 1;
  index_by_number_.assign(dense, 0);

  for (int i = 0; i < static_cast<int>(fields_.size()); ++i) {
    FieldLayout& f = fields_[static_cast<size_t>(i)];
    if (f.number < dense) index_by_number_[f.number] = i + 1;
    // Null for a proto3 "optional", whose oneof is synthetic, so such a field keeps oneof at -1.
    const auto* oneof = f.descriptor->real_containing_oneof();
    if (!oneof) continue;
    f.oneof = oneof->index();
    if (oneofs_.size() <= static_cast<size_t>(f.oneof)) oneofs_.resize(static_cast<size_t>(f.oneof) + 1);
    oneofs_[static_cast<size_t>(f.oneof)].push_back(i);
  }
}

const FieldLayout* MessageLayout::FindByNumber(uint32_t number) const {
  if (number < index_by_number_.size()) {
    const int32_t i = index_by_number_[number];
    // Entries are index plus one, so 0 means that no field has this number and no search is
    // needed.
    return i ? &fields_[static_cast<size_t>(i - 1)] : nullptr;
  }
  auto it = std::lower_bound(fields_.begin(), fields_.end(), number,
                             [](const FieldLayout& f, uint32_t n) { return f.number < n; });
  return it != fields_.end() && it->number == number ? &*it : nullptr;
}

}  // namespace engine::pb
