// Protocol-buffer wire format primitives: tags, varints, fixed-width little-endian values, zig-zag.
//
// WireReader reads a borrowed byte range and never reads past its end: a read that would is refused
// (returns false) and leaves the reader where it was. WireWriter appends to a std::string and writes
// length-delimited payloads in place: BeginLength() reserves the length, EndLength() fills it in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::pb {

enum class WireType : uint8_t {
  kVarint = 0,
  kFixed64 = 1,
  kLength = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5,
};

inline constexpr uint32_t kMaxFieldNumber = (1u << 29) - 1;

inline uint64_t ZigZagEncode(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
inline int64_t ZigZagDecode(uint64_t v) {
  return static_cast<int64_t>((v >> 1) ^ (~(v & 1) + 1));
}

class WireReader {
 public:
  explicit WireReader(std::string_view bytes) : p_(bytes.data()), end_(bytes.data() + bytes.size()) {}

  bool AtEnd() const { return p_ == end_; }
  size_t remaining() const { return static_cast<size_t>(end_ - p_); }
  const char* position() const { return p_; }

  bool ReadVarint(uint64_t* value) {
    if (p_ != end_ && static_cast<uint8_t>(*p_) < 0x80) {
      *value = static_cast<uint8_t>(*p_++);
      return true;
    }
    return ReadVarintSlow(value);
  }
  bool ReadFixed32(uint32_t* value);
  bool ReadFixed64(uint64_t* value);
  // A varint length followed by that many bytes, which stay in the reader's buffer.
  bool ReadLengthDelimited(std::string_view* bytes);
  // Refuses field number 0, numbers past kMaxFieldNumber and the wire types 6 and 7.
  bool ReadTag(uint32_t* number, WireType* type);
  // Skips the value of a field whose tag was just read. A group is skipped up to its matching end tag,
  // through at most max_depth levels of groups inside it.
  bool SkipValue(uint32_t number, WireType type, int max_depth);

 private:
  bool ReadVarintSlow(uint64_t* value);

  const char* p_;
  const char* end_;
};

class WireWriter {
 public:
  // Appends to *out, which holds spare bytes past the written ones until the writer goes away.
  explicit WireWriter(std::string* out) : out_(out), size_(out->size()) {}
  ~WireWriter() { out_->resize(size_); }
  WireWriter(const WireWriter&) = delete;
  WireWriter& operator=(const WireWriter&) = delete;

  void Varint(uint64_t value) {
    char* p = Reserve(kMaxVarintBytes);
    while (value >= 0x80) {
      *p++ = static_cast<char>(value | 0x80);
      value >>= 7;
    }
    *p++ = static_cast<char>(value);
    size_ = static_cast<size_t>(p - out_->data());
  }
  void Fixed32(uint32_t value);
  void Fixed64(uint64_t value);
  void Tag(uint32_t number, WireType type) { Varint((uint64_t{number} << 3) | static_cast<uint32_t>(type)); }
  void LengthDelimited(std::string_view bytes);
  void Raw(std::string_view bytes);

  // Returns a mark for EndLength(), which prefixes everything written since with its length.
  size_t BeginLength();
  void EndLength(size_t mark);
  // Inserts, at byte `at` of what was written, the length of everything written after it.
  void InsertLength(size_t at);

  size_t size() const { return size_; }

 private:
  static constexpr size_t kMaxVarintBytes = 10;

  // Room for n more bytes at the end of the written ones.
  char* Reserve(size_t n) {
    if (out_->size() - size_ < n) Grow(n);
    return out_->data() + size_;
  }
  void Grow(size_t n);

  std::string* out_;
  size_t size_;  // bytes written; out_ may be longer
};

}  // namespace engine::pb
