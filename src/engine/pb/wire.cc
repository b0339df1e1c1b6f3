/*
 * Reads and writes the protobuf wire format over raw bytes. The reader moves its position only
 * when a whole item was read, so after a failure it still stands at the start of that item. The
 * writer keeps its own count of bytes written, apart from the buffer's larger size. Nested data is
 * written first and its length put in front afterwards, with the body moved when the length needs
 * more room.
 */
#include "engine/pb/wire.h"

#include <algorithm>
#include <cstring>

namespace engine::pb {
namespace {

// 64 bits at 7 per byte need nine full bytes and one more for the last bit.
constexpr int kMaxVarintBytes = 10;

// Low seven bits first, with the high bit set on all but the last byte: 300 becomes 0xAC 0x02. The
// caller provides room for kMaxVarintBytes.
int EncodeVarint(uint64_t value, char* out) {
  int n = 0;
  while (value >= 0x80) {
    out[n++] = static_cast<char>(value | 0x80);
    value >>= 7;
  }
  out[n++] = static_cast<char>(value);
  return n;
}

}  // namespace

bool WireReader::ReadVarintSlow(uint64_t* value) {
  uint64_t result = 0;
  const char* p = p_;
  for (int i = 0; i < kMaxVarintBytes; ++i) {
    if (p == end_) return false;
    const auto byte = static_cast<uint8_t>(*p++);
    // At the tenth byte the shift is 63, so only its lowest bit counts and the others fall away.
    result |= uint64_t{byte & 0x7Fu} << (7 * i);
    if (byte < 0x80) {
      p_ = p;
      *value = result;
      return true;
    }
  }
  return false;
}

bool WireReader::ReadFixed32(uint32_t* value) {
  if (remaining() < 4) return false;
  uint8_t b[4];
  std::memcpy(b, p_, 4);
  p_ += 4;
  *value = uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
  return true;
}

bool WireReader::ReadFixed64(uint64_t* value) {
  if (remaining() < 8) return false;
  uint8_t b[8];
  std::memcpy(b, p_, 8);
  p_ += 8;
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | b[i];
  *value = v;
  return true;
}

bool WireReader::ReadLengthDelimited(std::string_view* bytes) {
  const char* start = p_;
  uint64_t length;
  if (!ReadVarint(&length)) return false;
  // Compared as 64 bits before any cast or pointer arithmetic, so a huge length cannot wrap. The
  // position goes back to before the length.
  if (length > remaining()) {
    p_ = start;
    return false;
  }
  *bytes = std::string_view(p_, static_cast<size_t>(length));
  p_ += length;
  return true;
}

bool WireReader::ReadTag(uint32_t* number, WireType* type) {
  const char* start = p_;
  uint64_t tag;
  if (!ReadVarint(&tag)) return false;
  // The low three bits are the wire type, the rest the field number: 0x0A is field 1 with type 2.
  const uint64_t field = tag >> 3;
  const uint64_t wire = tag & 7;
  if (field == 0 || field > kMaxFieldNumber || wire > 5) {
    p_ = start;
    return false;
  }
  *number = static_cast<uint32_t>(field);
  *type = static_cast<WireType>(wire);
  return true;
}

// The field number matters only for groups, whose end tag must carry the same one. A stray end tag
// fails.
bool WireReader::SkipValue(uint32_t number, WireType type, int max_depth) {
  const char* start = p_;
  bool ok = false;
  switch (type) {
    case WireType::kVarint: {
      uint64_t v;
      ok = ReadVarint(&v);
      break;
    }
    case WireType::kFixed64: {
      uint64_t v;
      ok = ReadFixed64(&v);
      break;
    }
    case WireType::kFixed32: {
      uint32_t v;
      ok = ReadFixed32(&v);
      break;
    }
    case WireType::kLength: {
      std::string_view v;
      ok = ReadLengthDelimited(&v);
      break;
    }
    case WireType::kStartGroup: {
      // Each nested group uses up one level, which bounds the recursion: with max_depth 1 a group
      // may hold plain fields but no further group.
      if (max_depth <= 0) break;
      uint32_t inner;
      WireType inner_type;
      while (ReadTag(&inner, &inner_type)) {
        if (inner_type == WireType::kEndGroup) {
          ok = inner == number;
          break;
        }
        if (!SkipValue(inner, inner_type, max_depth - 1)) break;
      }
      break;
    }
    case WireType::kEndGroup:
      break;
  }
  // Items inside a group may have been passed already, so a failure goes back to the group's
  // start.
  if (!ok) p_ = start;
  return ok;
}

void WireWriter::Grow(size_t n) {
  // At least doubling keeps the cost of many small writes low, and capacity already allocated is
  // taken into use at once.
  out_->resize(std::max({size_ + n, 2 * out_->size() + 64, out_->capacity()}));
}

void WireWriter::Fixed32(uint32_t value) {
  char* p = Reserve(4);
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(value >> (8 * i));
  size_ += 4;
}

void WireWriter::Fixed64(uint64_t value) {
  char* p = Reserve(8);
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>(value >> (8 * i));
  size_ += 8;
}

void WireWriter::LengthDelimited(std::string_view bytes) {
  Varint(bytes.size());
  // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
  if (bytes.empty()) return;
  std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
  size_ += bytes.size();
}

void WireWriter::Raw(std::string_view bytes) {
  if (bytes.empty()) return;
  std::memcpy(Reserve(bytes.size()), bytes.data(), bytes.size());
  size_ += bytes.size();
}

size_t WireWriter::BeginLength() {
  *Reserve(1) = '\0';
  // The mark is the offset just past the placeholder. An offset stays good when the buffer moves
  // as the body is written.
  return ++size_;
}

// The body must be the last thing written, so nested lengths are ended innermost first. Up to 127
// bytes the placeholder suffices; a body of 300 needs two length bytes and moves up by one.
void WireWriter::EndLength(size_t mark) {
  const size_t length = size_ - mark;
  char buf[kMaxVarintBytes];
  const int n = EncodeVarint(length, buf);
  if (n > 1) {
    const size_t extra = static_cast<size_t>(n - 1);
    // Taken from Reserve's result, since reserving may have moved the buffer.
    char* base = Reserve(extra) - size_;
    std::memmove(base + mark + extra, base + mark, length);
    size_ += extra;
  }
  std::memcpy(out_->data() + mark - 1, buf, static_cast<size_t>(n));
}

// Unlike EndLength there is no placeholder, so the body from `at` on moves by the full size of the
// length.
void WireWriter::InsertLength(size_t at) {
  const size_t length = size_ - at;
  char buf[kMaxVarintBytes];
  const int n = EncodeVarint(length, buf);
  char* base = Reserve(static_cast<size_t>(n)) - size_;
  std::memmove(base + at + n, base + at, length);
  std::memcpy(base + at, buf, static_cast<size_t>(n));
  size_ += static_cast<size_t>(n);
}

}  // namespace engine::pb
