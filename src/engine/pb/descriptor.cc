/*
 * Parses descriptor bytes by recursive descent into plain structs. ReadDescriptorSet makes one
 * Reader over the whole input, and each nested message gets a Reader of its own over just its
 * bytes, while all of them share the start of the input so that offsets count from there.
 * ForEachField drives every level: it reads a tag, offers it to the level's callback and skips
 * what the callback declines. A fault at any depth throws Malformed, which unwinds all levels to
 * ReadDescriptorSet and becomes a false result.
 */
#include "engine/pb/descriptor.h"

#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

// Thrown inside the reader with the offset of the fault; caught by ReadDescriptorSet.
struct Malformed {
  size_t offset;
};

// Descriptors nest messages in messages; deeper sets are refused.
constexpr int kMaxNesting = 100;

// Wraps WireReader so that a failed read or an unexpected wire type throws, which lets the parsing
// functions go without error checks. Text comes back as views into the input unless String copies
// it.
class Reader {
 public:
  Reader(std::string_view all, std::string_view part) : base_(all.data()), r_(part) {}

  bool AtEnd() const { return r_.AtEnd(); }

  // The next field's number and wire type.
  void Tag(uint32_t* number, WireType* wire) {
    if (!r_.ReadTag(number, wire)) throw Malformed{Offset()};
  }
  int64_t Varint(WireType wire) {
    Expect(wire, WireType::kVarint);
    uint64_t v;
    if (!r_.ReadVarint(&v)) throw Malformed{Offset()};
    return static_cast<int64_t>(v);
  }
  std::string_view Bytes(WireType wire) {
    Expect(wire, WireType::kLength);
    std::string_view v;
    if (!r_.ReadLengthDelimited(&v)) throw Malformed{Offset()};
    return v;
  }
  std::string String(WireType wire) { return std::string(Bytes(wire)); }
  // A nested message: a reader over its bytes, which go to *bytes when asked for.
  Reader Sub(WireType wire, std::string_view* bytes = nullptr) {
    const std::string_view inner = Bytes(wire);
    if (bytes) *bytes = inner;
    return Reader(base_, inner, 0);
  }
  void Skip(uint32_t number, WireType wire) {
    if (!r_.SkipValue(number, wire, kMaxNesting)) throw Malformed{Offset()};
  }

 private:
  // The unused int keeps this constructor apart from the public one, whose string_view would also
  // accept a bare pointer and measure it up to the first zero byte.
  Reader(const char* base, std::string_view part, int) : base_(base), r_(part) {}

  void Expect(WireType wire, WireType wanted) {
    if (wire != wanted) throw Malformed{Offset()};
  }
  size_t Offset() const { return static_cast<size_t>(r_.position() - base_) + 1; }

  const char* base_;
  WireReader r_;
};

// Calls read(number, wire type) for each field of the message `r` reads; read returns false for the
// fields it does not take, which are skipped.
template <typename Read>
void ForEachField(Reader& r, Read read) {
  // The callback must either consume the whole value and return true, or touch nothing and return
  // false. Any mix would leave the reader in the middle of a value and misread the rest as tags.
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    if (!read(n, w)) r.Skip(n, w);
  }
}

void ReadOptions(Reader r, FieldDef* field) {
  ForEachField(r, [&](uint32_t n, WireType w) {
    // Only a varint under number 2 is taken; otherwise packed stays unset, which keeps "not given"
    // distinct from an explicit false.
    if (n != 2 || w != WireType::kVarint) return false;
    field->packed = r.Varint(w) != 0;
    return true;
  });
}

// Numbers, labels and types are stored as read, without range checks, and absent ones keep the
// initial values of FieldDef. When a plain value occurs twice, the last one wins.
FieldDef ReadField(Reader r) {
  FieldDef f;
  ForEachField(r, [&](uint32_t n, WireType w) {
    switch (n) {
      case 1:
        f.name = r.String(w);
        return true;
      case 2:
        f.extendee = r.String(w);
        return true;
      case 3:
        f.number = r.Varint(w);
        return true;
      case 4:
        f.label = r.Varint(w);
        return true;
      case 5:
        f.type = r.Varint(w);
        return true;
      case 6:
        f.type_name = r.String(w);
        return true;
      case 7:
        f.default_value = r.String(w);
        return true;
      case 8:
        ReadOptions(r.Sub(w), &f);
        return true;
      case 9:
        f.oneof_index = r.Varint(w);
        return true;
      case 17:
        f.proto3_optional = r.Varint(w) != 0;
        return true;
      default:
        return false;
    }
  });
  return f;
}

// Negative numbers arrive as 64-bit varints; the cast keeps the low 32 bits, so 2^64 - 1 becomes
// -1.
std::pair<std::string, int32_t> ReadEnumValue(Reader r) {
  std::pair<std::string, int32_t> value{"", 0};
  ForEachField(r, [&](uint32_t n, WireType w) {
    if (n == 1)
      value.first = r.String(w);
    else if (n == 2)
      value.second = static_cast<int32_t>(r.Varint(w));
    else
      return false;
    return true;
  });
  return value;
}

// The view in `bytes` is stored, not copied, so the input must outlive the definition. Values keep
// the order of the descriptor.
EnumDef ReadEnum(Reader r, std::string_view bytes) {
  EnumDef e;
  e.bytes = bytes;
  ForEachField(r, [&](uint32_t n, WireType w) {
    if (n == 1)
      e.name = r.String(w);
    else if (n == 2)
      e.values.push_back(ReadEnumValue(r.Sub(w)));
    else
      return false;
    return true;
  });
  return e;
}

bool ReadMapEntryOption(Reader r) {
  bool map_entry = false;
  ForEachField(r, [&](uint32_t n, WireType w) {
    if (n != 7 || w != WireType::kVarint) return false;
    map_entry = r.Varint(w) != 0;
    return true;
  });
  return map_entry;
}

std::string OneofName(Reader r) {
  std::string name;
  ForEachField(r, [&](uint32_t n, WireType w) {
    if (n != 1) return false;
    name = r.String(w);
    return true;
  });
  return name;
}

MessageDef ReadMessage(Reader r, std::string_view bytes, int depth) {
  // Stops runaway recursion before it exhausts the C++ stack. Top-level messages have depth 0, so
  // depth 100 still passes and 101 fails. The reported offset is then 1, not the place of the
  // nesting.
  if (depth > kMaxNesting) throw Malformed{1};
  MessageDef m;
  m.bytes = bytes;
  ForEachField(r, [&](uint32_t n, WireType w) {
    std::string_view inner;
    switch (n) {
      case 1:
        m.name = r.String(w);
        return true;
      case 2:
        m.fields.push_back(ReadField(r.Sub(w)));
        return true;
      case 3: {
        // Sub runs in a statement of its own because it fills `inner`; as an argument of the same
        // call, `inner` could be copied before it was set.
        Reader sub = r.Sub(w, &inner);
        m.nested.push_back(ReadMessage(sub, inner, depth + 1));
        return true;
      }
      case 4: {
        Reader sub = r.Sub(w, &inner);
        m.enums.push_back(ReadEnum(sub, inner));
        return true;
      }
      case 6:
        m.extensions.push_back(ReadField(r.Sub(w)));
        return true;
      case 7:
        m.map_entry = ReadMapEntryOption(r.Sub(w));
        return true;
      case 8:
        // Appended in descriptor order, since a field's oneof_index refers to a oneof by its
        // position.
        m.oneofs.push_back(OneofName(r.Sub(w)));
        return true;
      default:
        return false;
    }
  });
  return m;
}

// Absent parts stay empty; protoc, for one, writes no syntax for proto2 files.
FileDef ReadFile(Reader r) {
  FileDef f;
  ForEachField(r, [&](uint32_t n, WireType w) {
    std::string_view inner;
    switch (n) {
      case 1:
        f.name = r.String(w);
        return true;
      case 2:
        f.package = r.String(w);
        return true;
      case 4: {
        Reader sub = r.Sub(w, &inner);
        f.messages.push_back(ReadMessage(sub, inner, 0));
        return true;
      }
      case 5: {
        Reader sub = r.Sub(w, &inner);
        f.enums.push_back(ReadEnum(sub, inner));
        return true;
      }
      case 7:
        f.extensions.push_back(ReadField(r.Sub(w)));
        return true;
      case 12:
        f.syntax = r.String(w);
        return true;
      default:
        return false;
    }
  });
  return f;
}

}  // namespace

bool ReadDescriptorSet(std::string_view bytes, std::vector<FileDef>* files, size_t* error_offset) {
  try {
    Reader r(bytes, bytes);
    ForEachField(r, [&](uint32_t n, WireType w) {
      if (n != 1) return false;
      // Files are appended as they are finished, so after a fault in the third file the first two
      // remain in *files although the result is false. Empty input succeeds and adds nothing.
      files->push_back(ReadFile(r.Sub(w)));
      return true;
    });
    return true;
  } catch (const Malformed& m) {
    *error_offset = m.offset;
    return false;
  }
}

}  // namespace engine::pb
