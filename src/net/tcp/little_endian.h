// Little-endian reads and writes of the fixed-size integers of the packet format, independent of
// the machine's byte order. The caller guarantees that the bytes exist.
#pragma once

#include <cstdint>
#include <string>

namespace tabla::tcp {

inline std::uint64_t LoadLittleEndian(const char* p, int size) {
  std::uint64_t v = 0;
  for (int i = size - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

inline std::int16_t ReadInt16(const char* p) {
  return static_cast<std::int16_t>(LoadLittleEndian(p, 2));
}
inline std::uint16_t ReadUInt16(const char* p) {
  return static_cast<std::uint16_t>(LoadLittleEndian(p, 2));
}
inline std::int32_t ReadInt32(const char* p) {
  return static_cast<std::int32_t>(LoadLittleEndian(p, 4));
}
inline std::int64_t ReadInt64(const char* p) {
  return static_cast<std::int64_t>(LoadLittleEndian(p, 8));
}

inline void StoreLittleEndian(char* p, std::uint64_t v, int size) {
  for (int i = 0; i < size; ++i) {
    p[i] = static_cast<char>(v & 0xff);
    v >>= 8;
  }
}

inline void WriteUInt16(char* p, std::uint16_t v) {
  StoreLittleEndian(p, v, 2);
}
inline void WriteInt16(char* p, std::int16_t v) {
  StoreLittleEndian(p, static_cast<std::uint16_t>(v), 2);
}
inline void WriteInt32(char* p, std::int32_t v) {
  StoreLittleEndian(p, static_cast<std::uint32_t>(v), 4);
}

}  // namespace tabla::tcp
