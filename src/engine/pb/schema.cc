/*
 * Holds the types loaded from descriptor sets and works out, on demand, a layout of each message's
 * fields sorted by number. Load parses a whole set, has a Builder check its definitions against
 * each other and the schema, and commits only when all pass, so a refused set changes nothing.
 * Each change to the schema raises generation_, and LayoutOf rebuilds a cached layout that is
 * behind it. Layouts point into types and extension lists, so a reference to one must not be kept
 * across a change.
 */
#include "engine/pb/schema.h"

#include <algorithm>

namespace engine::pb {
namespace {

// Bounds the direct lookup table of a layout, so one field with a huge number does not cost an
// array of that size.
constexpr uint32_t kDenseNumberLimit = 1024;

// Full names start with a dot: "a.B" becomes ".a.B", and ".a.B" stays as it is.
std::string Qualified(std::string_view name) {
  if (!name.empty() && name[0] == '.') return std::string(name);
  return "." + std::string(name);
}

// The types that may be packed. Enums fall under the default and count as numeric; a field whose
// type is still unresolved does not.
bool IsScalarNumeric(FieldType type) {
  switch (type) {
    case FieldType::kNone:
    case FieldType::kString:
    case FieldType::kBytes:
    case FieldType::kMessage:
    case FieldType::kGroup:
      return false;
    default:
      return true;
  }
}

}  // namespace

// Defaults and packing are not compared. AddExtension relies on this: an extension loaded again
// with another default counts as known, and the first one stays.
bool Field::SameAs(const Field& other) const {
  return name == other.name && number == other.number && type == other.type && label == other.label &&
         type_name == other.type_name;
}

// `dense` holds slot index plus one, with 0 for no field. Fields 1, 2 and 5000 give dense {0, 1,
// 2}: number 2 reads 2 and returns slots[1], while 5000 lies past the end and goes to the binary
// search, which needs slots sorted by number.
const Slot* Layout::Find(uint32_t number) const {
  if (number < dense.size()) {
    const int32_t i = dense[number];
    return i ? &slots[static_cast<size_t>(i - 1)] : nullptr;
  }
  auto it = std::lower_bound(slots.begin(), slots.end(), number,
                             [](const Slot& s, uint32_t n) { return s.field->number < n; });
  return it != slots.end() && it->field->number == number ? &*it : nullptr;
}

const Slot* Layout::Find(std::string_view name) const {
  for (const Slot& s : slots)
    if (s.field->name == name) return &s;
  return nullptr;
}

// Gives the wire type of a single element, so packing is not considered here. The default covers
// integers, bool and enum, and also an unresolved type.
WireType WireTypeOf(FieldType type) {
  switch (type) {
    case FieldType::kDouble:
    case FieldType::kFixed64:
    case FieldType::kSfixed64:
      return WireType::kFixed64;
    case FieldType::kFloat:
    case FieldType::kFixed32:
    case FieldType::kSfixed32:
      return WireType::kFixed32;
    case FieldType::kString:
    case FieldType::kBytes:
    case FieldType::kMessage:
      return WireType::kLength;
    case FieldType::kGroup:
      return WireType::kStartGroup;
    default:
      return WireType::kVarint;
  }
}

const char* TypeName(FieldType type) {
  // Indexed by the value of FieldType, so the order must follow the enum. MakeField admits only
  // types 0 to 18, which are the 19 entries here.
  static constexpr const char* kNames[] = {
      "<unknown>", "double",   "float",    "int64",  "uint64",  "int32", "fixed64",
      "fixed32",   "bool",     "string",   "group",  "message", "bytes", "uint32",
      "enum",      "sfixed32", "sfixed64", "sint32", "sint64",
  };
  return kNames[static_cast<int>(type)];
}

// Checks the definitions of one set against the schema and each other, then adds them.
class Schema::Builder {
 public:
  explicit Builder(Schema& schema) : schema_(schema) {}

  bool AddFile(const FileDef& file, std::string* error) {
    error_ = error;
    // An empty package must stay empty: Qualified would make it ".", and a message M would then be
    // named "..M".
    const std::string scope = file.package.empty() ? "" : Qualified(file.package);
    const bool proto3 = file.syntax == "proto3";
    for (const MessageDef& m : file.messages)
      if (!AddMessage(m, scope, proto3)) return false;
    for (const EnumDef& e : file.enums)
      if (!AddEnum(e, scope)) return false;
    // Extensions come after the file's own types, so they can be compared with the declared fields
    // of those types.
    for (const FieldDef& f : file.extensions)
      if (!AddExtension(f)) return false;
    return true;
  }

  void Commit() {
    // Loading an identical definition again brings back the fields that ClearField had hidden.
    for (Type* same : same_) same->removed_fields.clear();
    for (auto& type : new_types_) {
      type->order = schema_.next_order_++;
      // The name is known again, so fields that refer to it are no longer skipped.
      schema_.cleared_.erase(type->name);
      std::string name = type->name;
      schema_.types_[name] = std::move(type);
    }
    for (Extension& e : extensions_) schema_.extensions_[e.extendee].push_back(std::move(e.field));
    // Raised even when no type is new: extension vectors may have moved their fields, and restored
    // fields must show up in the layouts.
    ++schema_.generation_;
  }

 private:
  // Inside the class this hides the free Fail that throws. It records the text and returns false,
  // so a check can report and leave in one statement.
  bool Fail(std::string message) {
    *error_ = std::move(message);
    return false;
  }

  bool MakeField(const FieldDef& def, std::string_view owner, Field* out) {
    if (def.name.empty()) return Fail("a field of '" + std::string(owner) + "' has no name");
    const std::string where = "field '" + def.name + "' of '" + std::string(owner) + "'";
    // The range checks come before the casts below: a negative or oversized number would otherwise
    // wrap into a valid looking one, and a label or type outside its enum would index past tables.
    if (def.number <= 0 || def.number > kMaxFieldNumber) return Fail(where + " has an invalid number");
    if (def.label < 1 || def.label > 3) return Fail(where + " has an invalid label");
    if (def.type < 0 || def.type > 18) return Fail(where + " has an invalid type");
    const auto type = static_cast<FieldType>(def.type);
    // A descriptor may give a type name without saying whether it is a message or an enum. Such a
    // field stays kNone here, and LayoutOf settles it once the target is known.
    const bool named = type == FieldType::kNone || type == FieldType::kMessage || type == FieldType::kEnum ||
                       type == FieldType::kGroup;
    if (named && def.type_name.empty()) return Fail(where + " names no type");
    out->name = def.name;
    out->number = static_cast<uint32_t>(def.number);
    out->label = static_cast<Label>(def.label);
    out->type = type;
    if (named) out->type_name = Qualified(def.type_name);
    // protoc.lua writes the text "nil" for fields with options but no default.
    if (def.default_value && *def.default_value != "nil") out->default_value = def.default_value;
    out->oneof = static_cast<int>(def.oneof_index);
    out->packed = def.packed;
    out->proto3_optional = def.proto3_optional;
    return true;
  }

  bool AddMessage(const MessageDef& def, const std::string& scope, bool proto3) {
    if (def.name.empty()) return Fail("a message in '" + scope + "' has no name");
    auto type = std::make_unique<Type>();
    type->name = scope + "." + def.name;
    type->basename = def.name;
    type->proto3 = proto3;
    type->map_entry = def.map_entry;
    type->oneofs = def.oneofs;
    // Two definitions are the same when their raw bytes are. The syntax digit is added because
    // equal bytes mean different packing and presence under proto2 and proto3.
    type->signature = (proto3 ? "3" : "2") + std::string(def.bytes);
    std::unordered_set<std::string_view> names;
    std::unordered_set<uint32_t> numbers;
    for (const FieldDef& fd : def.fields) {
      Field f;
      if (!MakeField(fd, type->name, &f)) return false;
      // -1 means no oneof; any other value must index the message's oneofs, since LayoutOf uses it
      // without a check.
      if (f.oneof >= static_cast<int>(def.oneofs.size()) || f.oneof < -1)
        return Fail("field '" + f.name + "' of '" + type->name + "' names no oneof");
      type->fields.push_back(std::move(f));
    }
    // A separate loop because `names` holds views into the field names: growing the vector while
    // filling it could move short strings and leave those views dangling.
    for (const Field& f : type->fields) {
      if (!names.insert(f.name).second)
        return Fail("field '" + f.name + "' of '" + type->name + "' is twice");
      if (!numbers.insert(f.number).second)
        return Fail("field number " + std::to_string(f.number) + " of '" + type->name + "' is twice");
    }
    // Copied because the next line gives the type away, while the nested definitions still need
    // the name as their scope.
    const std::string name = type->name;
    // A type that is already known also returns true, so the nested definitions are still walked
    // and one that was cleared on its own is added again.
    if (!AddType(std::move(type))) return false;
    for (const MessageDef& m : def.nested)
      if (!AddMessage(m, name, proto3)) return false;
    for (const EnumDef& e : def.enums)
      if (!AddEnum(e, name)) return false;
    for (const FieldDef& f : def.extensions)
      if (!AddExtension(f)) return false;
    return true;
  }

  bool AddEnum(const EnumDef& def, const std::string& scope) {
    if (def.name.empty()) return Fail("an enum in '" + scope + "' has no name");
    auto type = std::make_unique<Type>();
    type->name = scope + "." + def.name;
    type->basename = def.name;
    type->is_enum = true;
    type->values = def.values;
    type->signature = std::string(def.bytes);
    // Only the names are checked; several may share a number, as enum aliases do.
    for (const auto& [value, number] : def.values)
      if (value.empty()) return Fail("a value of enum '" + type->name + "' has no name");
    return AddType(std::move(type));
  }

  // A repeated definition with an equal signature is accepted and the new copy dropped; a
  // different one is refused, whether the first came from this set or from an earlier load.
  bool AddType(std::unique_ptr<Type> type) {
    if (auto it = pending_.find(type->name); it != pending_.end()) {
      if (it->second->signature == type->signature) return true;
      return Fail("type '" + type->name + "' is defined twice");
    }
    if (auto it = schema_.types_.find(type->name); it != schema_.types_.end()) {
      if (it->second->signature != type->signature)
        return Fail("type '" + type->name + "' is already defined otherwise");
      same_.push_back(it->second.get());
      return true;
    }
    // The raw pointer stays valid while new_types_ grows, because the vector moves its unique_ptrs
    // and not the types they own.
    pending_.emplace(type->name, type.get());
    new_types_.push_back(std::move(type));
    return true;
  }

  // The declared fields of the extended type, as far as it is known.
  const std::vector<Field>* DeclaredFields(const std::string& extendee) const {
    if (auto it = pending_.find(extendee); it != pending_.end()) return &it->second->fields;
    if (auto it = schema_.types_.find(extendee); it != schema_.types_.end()) return &it->second->fields;
    return nullptr;
  }

  bool AddExtension(const FieldDef& def) {
    if (def.extendee.empty()) return Fail("extension '" + def.name + "' extends nothing");
    Extension e{Qualified(def.extendee), {}};
    if (!MakeField(def, e.extendee, &e.field)) return false;
    // An extension is never a member of a oneof of the type it extends, so an index from the
    // descriptor is ignored.
    e.field.oneof = -1;
    auto clash = [&](const Field& other) {
      return other.number == e.field.number || other.name == e.field.name;
    };
    // A type that has not been seen yet gives null and the check is skipped. Should it arrive
    // later with the same field number, LayoutOf lets the declared field win.
    if (const auto* declared = DeclaredFields(e.extendee)) {
      for (const Field& f : *declared)
        if (clash(f))
          return Fail("extension '" + e.field.name + "' clashes with field '" + f.name + "' of '" +
                      e.extendee + "'");
    }
    // Points into the schema's list and into extensions_, so nothing may be appended to either
    // until the loop below is done.
    std::vector<const Field*> known;
    if (auto it = schema_.extensions_.find(e.extendee); it != schema_.extensions_.end())
      for (const Field& f : it->second) known.push_back(&f);
    for (const Extension& p : extensions_)
      if (p.extendee == e.extendee) known.push_back(&p.field);
    for (const Field* f : known) {
      // Tested before the clash, since an identical extension shares both name and number and
      // would otherwise be refused on a second load.
      if (f->SameAs(e.field)) return true;
      if (clash(*f))
        return Fail("extension '" + e.field.name + "' clashes with extension '" + f->name + "' of '" +
                    e.extendee + "'");
    }
    extensions_.push_back(std::move(e));
    return true;
  }

  Schema& schema_;
  std::string* error_ = nullptr;
  std::vector<std::unique_ptr<Type>> new_types_;
  std::unordered_map<std::string, Type*, NameHash, std::equal_to<>> pending_;
  // Types already in the schema that the set repeats. They are only noted here and changed in
  // Commit, so a later failure leaves them alone.
  std::vector<Type*> same_;
  std::vector<Extension> extensions_;
};

Schema::Schema() = default;
Schema::~Schema() = default;

bool Schema::Load(std::string_view descriptor_set, LoadError* error) {
  std::vector<FileDef> files;
  size_t offset = 0;
  if (!ReadDescriptorSet(descriptor_set, &files, &offset)) {
    error->offset = offset;
    error->message = "malformed descriptor set at offset " + std::to_string(offset);
    return false;
  }
  Builder builder(*this);
  // The first refusal ends the load with its text and leaves error->offset alone, which is how the
  // caller tells it from malformed bytes.
  for (const FileDef& file : files)
    if (!builder.AddFile(file, &error->message)) return false;
  builder.Commit();
  return true;
}

// Destroys the types and their layouts, so references to them end here. The order counter runs on.
void Schema::Clear() {
  types_.clear();
  extensions_.clear();
  cleared_.clear();
  ++generation_;
}

void Schema::ClearType(std::string_view name) {
  const std::string full = Qualified(name);
  auto it = types_.find(full);
  if (it == types_.end()) return;
  types_.erase(it);
  // Remembering the name lets LayoutOf tell a type removed on purpose from one never loaded, and
  // mark fields of it as skipped. Extensions of the type stay and apply again if it is reloaded.
  cleared_.insert(full);
  ++generation_;
}

void Schema::ClearField(std::string_view type, std::string_view field) {
  auto it = types_.find(Qualified(type));
  if (it == types_.end()) return;
  // The field is only hidden by name and remains in the type. LayoutOf checks this set for
  // extensions too, so they can be hidden in the same way.
  it->second->removed_fields.insert(std::string(field));
  ++generation_;
}

const Type* Schema::Find(std::string_view name) const {
  if (!name.empty() && name[0] == '.') {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
  }
  // Kept between calls for its capacity, so adding the dot seldom allocates.
  thread_local std::string full;
  full.assign(".");
  full.append(name);
  auto it = types_.find(full);
  return it == types_.end() ? nullptr : it->second.get();
}

const Layout& Schema::LayoutOf(const Type& type) {
  // The layout is a cache on a const type. The reference returned stays good until the generation
  // changes and the layout is asked for again.
  if (type.layout && type.layout_generation == generation_) return *type.layout;
  auto layout = std::make_unique<Layout>();
  auto add = [&](const Field& f) {
    if (type.removed_fields.count(f.name)) return;
    Slot s;
    // Points into the type's fields or an extension list. Commit may move the latter, but it
    // raises the generation as well, so the old pointer is not used again through here.
    s.field = &f;
    s.repeated = f.label == Label::kRepeated;
    FieldType kind = f.type;
    if (!f.type_name.empty()) {
      if (const Type* target = Find(f.type_name)) {
        if (kind == FieldType::kNone) kind = target->is_enum ? FieldType::kEnum : FieldType::kMessage;
        // When the declared kind and the type found disagree, as with an enum field naming a
        // message, the target stays null.
        if (target->is_enum == (kind == FieldType::kEnum)) s.target = target;
      } else {
        s.skipped = cleared_.count(f.type_name) > 0;
      }
    }
    s.type = kind;
    s.wire = WireTypeOf(kind);
    s.map = s.repeated && kind == FieldType::kMessage && s.target && s.target->map_entry;
    s.packable = s.repeated && IsScalarNumeric(kind);
    // An explicit packed option wins; without one, proto3 packs and proto2 does not.
    s.packed = s.packable && (f.packed ? *f.packed : type.proto3);
    // Such fields cannot tell zero from absent: proto3 scalars that are neither repeated, nor
    // optional, nor in a oneof.
    s.implicit_presence = type.proto3 && !s.repeated && f.oneof < 0 && !f.proto3_optional &&
                          !s.is_message() && kind != FieldType::kNone;
    layout->slots.push_back(s);
  };
  for (const Field& f : type.fields) add(f);
  if (auto it = extensions_.find(type.name); it != extensions_.end())
    for (const Field& f : it->second) add(f);
  // Declared fields were added first and the sort is stable, so they come before an extension of
  // equal number, and unique keeps the first of each run.
  std::stable_sort(layout->slots.begin(), layout->slots.end(),
                   [](const Slot& a, const Slot& b) { return a.field->number < b.field->number; });
  // An extension numbered like a declared field (the type came after it) gives way.
  layout->slots.erase(
      std::unique(layout->slots.begin(), layout->slots.end(),
                  [](const Slot& a, const Slot& b) { return a.field->number == b.field->number; }),
      layout->slots.end());

  // Slots are sorted, so the last one below the limit sets the size: fields 1, 2 and 5000 give 3.
  uint32_t dense = 0;
  for (const Slot& s : layout->slots)
    if (s.field->number < kDenseNumberLimit) dense = s.field->number + 1;
  layout->dense.assign(dense, 0);
  for (const std::string& name : type.oneofs) layout->oneofs.push_back({name, {}});
  std::vector<int> real(type.oneofs.size(), -1);
  // Runs after sorting and removal, because `dense` and the oneof members store slot positions.
  for (size_t i = 0; i < layout->slots.size(); ++i) {
    Slot& s = layout->slots[i];
    if (s.field->number < dense) layout->dense[s.field->number] = static_cast<int32_t>(i) + 1;
    // A proto3 optional field sits in a synthetic oneof of its own, which is not shown as a real
    // one.
    if (s.field->oneof < 0 || s.field->proto3_optional) continue;
    s.oneof = s.field->oneof;
    layout->oneofs[static_cast<size_t>(s.oneof)].members.push_back(static_cast<int>(i));
  }
  type.layout = std::move(layout);
  type.layout_generation = generation_;
  return *type.layout;
}

void Schema::ForEachType(const std::function<void(const Type&)>& visit) const {
  std::vector<const Type*> all;
  all.reserve(types_.size());
  for (const auto& [name, type] : types_) all.push_back(type.get());
  // The map has no useful order, so types are visited in the order they were added; one cleared
  // and loaded again comes last. The pointers require that `visit` does not change the schema.
  std::sort(all.begin(), all.end(), [](const Type* a, const Type* b) { return a->order < b->order; });
  for (const Type* type : all) visit(*type);
}

}  // namespace engine::pb
