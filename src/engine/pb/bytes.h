// The userdata of the low-level wire access: pb.Buffer (a growable byte writer) and pb.Slice (a reader
// over a string, in nested levels), and what pb's functions accept as bytes.
#pragma once

#include <lua.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::pb {

struct Buffer {
  std::string bytes;
};

// A slice reads a string that its userdata keeps alive (or, from pb.unsafe, memory the script vouches
// for). Each level is a range of it with its own read position; offsets are 0-based.
struct Slice {
  struct Level {
    size_t start;
    size_t end;
    size_t pos;
  };
  const char* data = nullptr;
  size_t size = 0;
  std::vector<Level> levels;  // never empty

  Level& top() { return levels.back(); }
  std::string_view rest() const {
    const Level& l = levels.back();
    return std::string_view(data + l.pos, l.end - l.pos);
  }
  std::string_view range() const {
    const Level& l = levels.back();
    return std::string_view(data + l.start, l.end - l.start);
  }
};

inline constexpr const char* kBufferType = "pb.Buffer";
inline constexpr const char* kSliceType = "pb.Slice";

Buffer* ToBuffer(lua_State* L, int index);
Slice* ToSlice(lua_State* L, int index);
// Pushes a new buffer holding `bytes`.
Buffer* NewBuffer(lua_State* L, std::string_view bytes);
// Pushes a new slice over the string at `index` (kept alive), or over unowned memory when index is 0.
Slice* NewSlice(lua_State* L, int index, const char* data, size_t size);

// A string, a buffer's bytes or what is left of a slice's current level; throws a type error otherwise.
std::string_view CheckBytes(lua_State* L, int index);
// The same, or "" for none or nil.
std::string_view OptBytes(lua_State* L, int index);

// Pushes the bytes from i to j (1-based, negative from the end, as string.sub) of `bytes`.
void PushRange(lua_State* L, std::string_view bytes, int i_index, lua_Integer default_i);
// Pushes the bytes as upper-case hex pairs separated by spaces, with the same range arguments.
void PushHexRange(lua_State* L, std::string_view bytes, int i_index);
std::string ToHex(std::string_view bytes);

// The module tables, for package.preload.
int OpenBuffer(lua_State* L);
int OpenSlice(lua_State* L);

}  // namespace engine::pb
