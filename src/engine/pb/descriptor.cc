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
  // A nested message: a reader over its bytes.
  Reader Sub(WireType wire) {
    const std::string_view bytes = Bytes(wire);
    return Reader(base_, bytes, 0);
  }
  void Skip(uint32_t number, WireType wire) {
    if (!r_.SkipValue(number, wire, kMaxNesting)) throw Malformed{Offset()};
  }

 private:
  Reader(const char* base, std::string_view part, int) : base_(base), r_(part) {}

  void Expect(WireType wire, WireType wanted) {
    if (wire != wanted) throw Malformed{Offset()};
  }
  size_t Offset() const { return static_cast<size_t>(r_.position() - base_) + 1; }

  const char* base_;
  WireReader r_;
};

void ReadOptions(Reader r, FieldDef* field) {
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    if (n == 2 && w == WireType::kVarint) {
      field->packed = r.Varint(w) != 0;
    } else {
      r.Skip(n, w);
    }
  }
}

FieldDef ReadField(Reader r) {
  FieldDef f;
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    switch (n) {
      case 1: f.name = r.String(w); break;
      case 2: f.extendee = r.String(w); break;
      case 3: f.number = r.Varint(w); break;
      case 4: f.label = r.Varint(w); break;
      case 5: f.type = r.Varint(w); break;
      case 6: f.type_name = r.String(w); break;
      case 7: f.default_value = r.String(w); break;
      case 8: ReadOptions(r.Sub(w), &f); break;
      case 9: f.oneof_index = r.Varint(w); break;
      case 17: f.proto3_optional = r.Varint(w) != 0; break;
      default: r.Skip(n, w); break;
    }
  }
  return f;
}

EnumDef ReadEnum(Reader r, std::string_view bytes) {
  EnumDef e;
  e.bytes = bytes;
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    if (n == 1) {
      e.name = r.String(w);
    } else if (n == 2) {
      Reader v = r.Sub(w);
      std::string name;
      int32_t number = 0;
      while (!v.AtEnd()) {
        uint32_t vn;
        WireType vw;
        v.Tag(&vn, &vw);
        if (vn == 1) {
          name = v.String(vw);
        } else if (vn == 2) {
          number = static_cast<int32_t>(v.Varint(vw));
        } else {
          v.Skip(vn, vw);
        }
      }
      e.values.emplace_back(std::move(name), number);
    } else {
      r.Skip(n, w);
    }
  }
  return e;
}

bool ReadMapEntryOption(Reader r) {
  bool map_entry = false;
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    if (n == 7 && w == WireType::kVarint) {
      map_entry = r.Varint(w) != 0;
    } else {
      r.Skip(n, w);
    }
  }
  return map_entry;
}

std::string OneofName(Reader r) {
  std::string name;
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    if (n == 1) {
      name = r.String(w);
    } else {
      r.Skip(n, w);
    }
  }
  return name;
}

MessageDef ReadMessage(Reader r, std::string_view bytes, int depth) {
  if (depth > kMaxNesting) throw Malformed{1};
  MessageDef m;
  m.bytes = bytes;
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    switch (n) {
      case 1: m.name = r.String(w); break;
      case 2: m.fields.push_back(ReadField(r.Sub(w))); break;
      case 3: {
        Reader sub = r;  // the bytes are read twice: once as a view, once parsed
        const std::string_view inner = sub.Bytes(w);
        m.nested.push_back(ReadMessage(r.Sub(w), inner, depth + 1));
        break;
      }
      case 4: {
        Reader sub = r;
        const std::string_view inner = sub.Bytes(w);
        m.enums.push_back(ReadEnum(r.Sub(w), inner));
        break;
      }
      case 6: m.extensions.push_back(ReadField(r.Sub(w))); break;
      case 7: m.map_entry = ReadMapEntryOption(r.Sub(w)); break;
      case 8: m.oneofs.push_back(OneofName(r.Sub(w))); break;
      default: r.Skip(n, w); break;
    }
  }
  return m;
}

FileDef ReadFile(Reader r) {
  FileDef f;
  while (!r.AtEnd()) {
    uint32_t n;
    WireType w;
    r.Tag(&n, &w);
    switch (n) {
      case 1: f.name = r.String(w); break;
      case 2: f.package = r.String(w); break;
      case 4: {
        Reader sub = r;
        const std::string_view inner = sub.Bytes(w);
        f.messages.push_back(ReadMessage(r.Sub(w), inner, 0));
        break;
      }
      case 5: {
        Reader sub = r;
        const std::string_view inner = sub.Bytes(w);
        f.enums.push_back(ReadEnum(r.Sub(w), inner));
        break;
      }
      case 7: f.extensions.push_back(ReadField(r.Sub(w))); break;
      case 12: f.syntax = r.String(w); break;
      default: r.Skip(n, w); break;
    }
  }
  return f;
}

}  // namespace

bool ReadDescriptorSet(std::string_view bytes, std::vector<FileDef>* files, size_t* error_offset) {
  try {
    Reader r(bytes, bytes);
    while (!r.AtEnd()) {
      uint32_t n;
      WireType w;
      r.Tag(&n, &w);
      if (n == 1) {
        files->push_back(ReadFile(r.Sub(w)));
      } else {
        r.Skip(n, w);
      }
    }
    return true;
  } catch (const Malformed& m) {
    *error_offset = m.offset;
    return false;
  }
}

}  // namespace engine::pb
