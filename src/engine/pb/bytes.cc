/*
 * Implements two Lua userdata, a byte buffer that grows and a slice that walks a string through a
 * stack of nested ranges, plus the conversions that let either one stand in for a plain string.
 * The bodies that can throw are registered through Guard, while the __gc, __len and __tostring
 * handlers are registered bare. CheckBytes turns an argument into a borrowed view, and Normalize
 * turns Lua positions into a half-open range that is then pushed raw or as hex. A slice points
 * straight into a string's memory, so its environment table holds that string while the slice
 * reads it.
 */
#include "engine/pb/bytes.h"

#include <new>

#include "engine/pb/error.h"
#include "engine/pb/format.h"
#include "engine/pb/module.h"
#include "engine/pb/state.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

// Compares the value's metatable with the one registered under `type` and answers null on a
// mismatch instead of throwing, so callers can try one type after another. The early return leaves
// the stack balanced because lua_getmetatable pushes nothing when there is no metatable.
template <typename T>
T* ToUserdata(lua_State* L, int index, const char* type) {
  void* p = lua_touserdata(L, index);
  if (!p || !lua_getmetatable(L, index)) return nullptr;
  luaL_getmetatable(L, type);
  const bool same = lua_rawequal(L, -1, -2);
  lua_pop(L, 2);
  return same ? static_cast<T*>(p) : nullptr;
}

// Only the destructor runs here, since the object was built by placement new in memory that Lua
// itself frees.
template <typename T>
int Collect(lua_State* L) {
  static_cast<T*>(lua_touserdata(L, 1))->~T();
  return 0;
}

// The range [i, j] of a string of `size` bytes, as string.sub reads it, as [begin, end).
void Normalize(lua_Integer i, lua_Integer j, size_t size, size_t* begin, size_t* end) {
  // For 5 bytes, (-3, -1) becomes i = 3, j = 5 and so [2, 5).
  const auto n = static_cast<lua_Integer>(size);
  if (i < 0) i = i + n + 1;
  if (j < 0) j = j + n + 1;
  if (i < 1) i = 1;
  if (j > n) j = n;
  // An empty or reversed range becomes [0, 0), which is valid for a string of any size, including
  // an empty one.
  if (i > j) {
    *begin = *end = 0;
    return;
  }
  *begin = static_cast<size_t>(i - 1);
  *end = static_cast<size_t>(j);
}

void Append(lua_State* L, int first, std::string* out) {
  for (int i = first; i <= lua_gettop(L); ++i) {
    const std::string_view bytes = CheckBytes(L, i);
    out->append(bytes.data(), bytes.size());
  }
}

// pb.Buffer ------------------------------------------------------------------------------------------

Buffer* CheckBuffer(lua_State* L, int index) {
  Buffer* b = ToBuffer(L, index);
  if (!b) ThrowTypeError(L, index, kBufferType);
  return b;
}

int BufferNewBody(lua_State* L) {
  const int args = lua_gettop(L);
  // The parts are gathered before the userdata is made, so a bad argument throws without a buffer
  // being created.
  std::string bytes;
  for (int i = 1; i <= args; ++i) {
    const std::string_view part = CheckBytes(L, i);
    bytes.append(part.data(), part.size());
  }
  NewBuffer(L, bytes);
  return 1;
}

// Lua's __call passes the called table first; with it removed, the arguments sit where
// BufferNewBody looks for them.
int BufferCallBody(lua_State* L) {
  lua_remove(L, 1);  // the module table
  return BufferNewBody(L);
}

// Has two forms. With a buffer first, the format is argument 2 and the packed bytes are appended
// to that buffer, which is returned for chaining. Otherwise the format is argument 1 and the
// packed bytes come back as a new string.
int BufferPackBody(lua_State* L) {
  if (Buffer* b = ToBuffer(L, 1)) {
    const size_t before = b->bytes.size();
    try {
      PackFormat(L, CheckString(L, 2), 3, &b->bytes);
    } catch (...) {
      b->bytes.resize(before);  // a failed pack adds nothing
      throw;
    }
    lua_settop(L, 1);
    return 1;
  }
  std::string out;
  PackFormat(L, CheckString(L, 1), 2, &out);
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

// Goes through CheckBytes rather than CheckBuffer, so as a module function it also takes a string
// or a slice.
int BufferResultBody(lua_State* L) {
  PushRange(L, CheckBytes(L, 1), 2, 1);
  return 1;
}

int BufferToHexBody(lua_State* L) {
  PushHexRange(L, CheckBytes(L, 1), 2);
  return 1;
}

int BufferResetBody(lua_State* L) {
  Buffer* b = CheckBuffer(L, 1);
  // Collecting into a local lets the buffer itself appear among the arguments, and keeps its old
  // contents if a later argument has the wrong type.
  std::string bytes;
  Append(L, 2, &bytes);
  b->bytes = std::move(bytes);
  lua_settop(L, 1);
  return 1;
}

int BufferDeleteBody(lua_State* L) {
  // Swapping with an empty string gives the memory back, which clear() need not do. The buffer
  // stays usable, and __gc can still destroy it later.
  std::string().swap(CheckBuffer(L, 1)->bytes);
  return 0;
}

// Answers 0 for anything but a buffer, as it runs without Guard and must not throw.
int BufferLen(lua_State* L) {
  Buffer* b = ToBuffer(L, 1);
  lua_pushnumber(L, b ? static_cast<double>(b->bytes.size()) : 0);
  return 1;
}

int ToStringOf(lua_State* L, const char* type) {
  lua_pushfstring(L, "%s: %p", type, lua_topointer(L, 1));
  return 1;
}

int BufferToString(lua_State* L) {
  return ToStringOf(L, kBufferType);
}

// pb.Slice -------------------------------------------------------------------------------------------

Slice* CheckSlice(lua_State* L, int index) {
  Slice* s = ToSlice(L, index);
  if (!s) ThrowTypeError(L, index, kSliceType);
  return s;
}

// Points the slice at [i, j] of the bytes at `index` (a string, kept alive, or a copy of the bytes of a
// buffer or slice).
void Retarget(lua_State* L, int self, Slice* s, int index) {
  if (index == 0 || lua_isnoneornil(L, index)) {
    lua_pushliteral(L, "");
  } else if (lua_type(L, index) == LUA_TSTRING) {
    lua_pushvalue(L, index);
  } else {
    const std::string_view bytes = CheckBytes(L, index);
    lua_pushlstring(L, bytes.data(), bytes.size());
  }
  size_t size;
  const char* data = lua_tolstring(L, -1, &size);
  // The string is put in slot 1 of a new table that becomes the userdata's environment, which
  // keeps the string reachable once it has left the stack. `self` must be an absolute index,
  // because the stack has grown by then.
  lua_createtable(L, 1, 0);
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  lua_setfenv(L, self);
  size_t begin = 0, end = size;
  // The range arguments follow the source, so i is at index + 1 and j at index + 2. With index 0
  // there are none to read, and the range stays the whole string.
  if (index > 0) Normalize(OptInteger(L, index + 1, 1), OptInteger(L, index + 2, -1), size, &begin, &end);
  s->data = data;
  s->size = size;
  // The slice restarts with a single level whose read position is at its start. For "hello" with i
  // = 2 and j = 4 that is {1, 4, 1}, while `data` and `size` still cover all five bytes.
  s->levels.assign(1, Slice::Level{begin, end, begin});
}

int SliceNewBody(lua_State* L) {
  // Fixes the arguments at three slots, absent ones as nil. Otherwise the userdata pushed next
  // could land in slot 2 or 3 and be read as i or j.
  lua_settop(L, 3);
  Slice* s = NewSlice(L, 0, "", 0);
  Retarget(L, lua_gettop(L), s, 1);
  return 1;
}

int SliceCallBody(lua_State* L) {
  lua_remove(L, 1);
  return SliceNewBody(L);
}

int SliceResetBody(lua_State* L) {
  lua_settop(L, 4);
  Slice* s = CheckSlice(L, 1);
  Retarget(L, 1, s, 2);
  lua_settop(L, 1);
  return 1;
}

int SliceDeleteBody(lua_State* L) {
  Slice* s = CheckSlice(L, 1);
  // Pointing the slice at an empty string lets go of the old one and keeps the one level that
  // top() needs.
  Retarget(L, 1, s, 0);
  return 0;
}

int SliceUnpackBody(lua_State* L) {
  const Options& options = CurrentOptions(L);
  if (Slice* s = ToSlice(L, 1)) return UnpackFormat(L, CheckString(L, 2), 3, s, options);
  const std::string_view bytes = CheckBytes(L, 1);
  // UnpackFormat works on a Slice, so a string or buffer is wrapped in a temporary one whose only
  // level spans all the bytes. It borrows the memory of argument 1.
  Slice temp;
  temp.data = bytes.data();
  temp.size = bytes.size();
  temp.levels.assign(1, Slice::Level{0, bytes.size(), 0});
  return UnpackFormat(L, CheckString(L, 2), 3, &temp, options);
}

// Opens a nested level. Without arguments it reads a length-delimited value at the current
// position; with i and j it takes that range counted from the start of the level, not from the
// read position.
int SliceEnterBody(lua_State* L) {
  Slice* s = CheckSlice(L, 1);
  Slice::Level& level = s->top();
  Slice::Level inner;
  if (lua_isnoneornil(L, 2)) {
    std::string_view bytes;
    WireReader r(std::string_view(s->data + level.pos, level.end - level.pos));
    if (!r.ReadLengthDelimited(&bytes)) Fail("bytes wireformat expected at offset %zu", level.pos + 1);
    // The view lies in the slice's own memory, so pointer subtraction gives its offset. With a
    // length byte of 3 at offset 0, the inner level is {1, 4, 1} and the outer position moves to
    // 4.
    inner.start = static_cast<size_t>(bytes.data() - s->data);
    inner.end = inner.start + bytes.size();
  } else {
    size_t begin, end;
    Normalize(CheckInteger(L, 2), OptInteger(L, 3, -1), level.end - level.start, &begin, &end);
    // In a level spanning [1, 6), enter(2, 3) normalizes to [1, 3) and opens [2, 4).
    inner.start = level.start + begin;
    inner.end = level.start + end;
  }
  inner.pos = inner.start;
  // This has to come before push_back, which may reallocate the vector and leave `level` dangling.
  level.pos = inner.end;
  s->levels.push_back(inner);
  lua_settop(L, 1);
  return 1;
}

int SliceLeaveBody(lua_State* L) {
  Slice* s = CheckSlice(L, 1);
  const lua_Integer n = OptInteger(L, 2, 1);
  const auto depth = static_cast<lua_Integer>(s->levels.size());
  if (n > depth) Fail("level (%ld) exceed max level %ld", static_cast<long>(n), static_cast<long>(depth));
  // The outermost level stays in place: at depth 3, leave(3) is accepted but pops only two. A
  // count of zero or less pops nothing.
  for (lua_Integer i = 0; i < n && s->levels.size() > 1; ++i) s->levels.pop_back();
  lua_settop(L, 1);
  lua_pushnumber(L, static_cast<double>(s->levels.size()));
  return 2;
}

int SliceLevelBody(lua_State* L) {
  Slice* s = CheckSlice(L, 1);
  const auto depth = static_cast<lua_Integer>(s->levels.size());
  if (lua_isnoneornil(L, 2)) {
    lua_pushnumber(L, static_cast<double>(depth));
    return 1;
  }
  lua_Integer n = CheckInteger(L, 2);
  // Negative numbers count from the innermost level, so -1 is the current one.
  if (n < 0) n += depth + 1;
  if (n < 1 || n > depth) {
    lua_pushnil(L);
    return 1;
  }
  const Slice::Level& level = s->levels[static_cast<size_t>(n - 1)];
  lua_pushnumber(L, static_cast<double>(level.pos + 1));
  lua_pushnumber(L, static_cast<double>(level.start + 1));
  // An exclusive 0-based end equals an inclusive 1-based one, so only the position and start need
  // + 1. Level {1, 4, 1} reports 2, 2, 4.
  lua_pushnumber(L, static_cast<double>(level.end));
  return 3;
}

// Covers the whole current level whatever has been read, unlike CheckBytes, which gives only the
// unread rest.
int SliceResultBody(lua_State* L) {
  PushRange(L, CheckSlice(L, 1)->range(), 2, 1);
  return 1;
}

int SliceToHexBody(lua_State* L) {
  PushHexRange(L, CheckSlice(L, 1)->range(), 2);
  return 1;
}

int SliceLen(lua_State* L) {
  Slice* s = ToSlice(L, 1);
  lua_pushnumber(L, s ? static_cast<double>(s->rest().size()) : 0);
  return 1;
}

int SliceToString(lua_State* L) {
  return ToStringOf(L, kSliceType);
}

template <std::size_t N>
void PushMetatable(lua_State* L, const char* type, const luaL_Reg (&methods)[N], lua_CFunction gc,
                   lua_CFunction len, lua_CFunction tostring) {
  // luaL_newmetatable pushes the table in either case, so once the type is registered the existing
  // one is simply left on the stack.
  if (!luaL_newmetatable(L, type)) return;
  lua_pushcfunction(L, gc);
  lua_setfield(L, -2, "__gc");
  lua_pushcfunction(L, len);
  lua_setfield(L, -2, "__len");
  lua_pushcfunction(L, tostring);
  lua_setfield(L, -2, "__tostring");
  PushFunctions(L, methods);
  lua_setfield(L, -2, "__index");
}

const luaL_Reg kBufferMethods[] = {
    {"pack", Guard<BufferPackBody>},   {"result", Guard<BufferResultBody>}, {"tohex", Guard<BufferToHexBody>},
    {"reset", Guard<BufferResetBody>}, {"delete", Guard<BufferDeleteBody>}, {nullptr, nullptr},
};

// The same list fills both the userdata's __index and the module table, which is why unpack can
// also be called with a plain string first.
const luaL_Reg kSliceMethods[] = {
    {"unpack", Guard<SliceUnpackBody>}, {"enter", Guard<SliceEnterBody>},   {"leave", Guard<SliceLeaveBody>},
    {"level", Guard<SliceLevelBody>},   {"result", Guard<SliceResultBody>}, {"tohex", Guard<SliceToHexBody>},
    {"reset", Guard<SliceResetBody>},   {"delete", Guard<SliceDeleteBody>}, {nullptr, nullptr},
};

template <std::size_t N>
int OpenModule(lua_State* L, const luaL_Reg (&methods)[N], lua_CFunction make, lua_CFunction call) {
  PushFunctions(L, methods);
  lua_pushcfunction(L, make);
  lua_setfield(L, -2, "new");
  lua_createtable(L, 0, 1);
  lua_pushcfunction(L, call);
  lua_setfield(L, -2, "__call");
  lua_setmetatable(L, -2);
  return 1;
}

}  // namespace

Buffer* ToBuffer(lua_State* L, int index) {
  return ToUserdata<Buffer>(L, index, kBufferType);
}
Slice* ToSlice(lua_State* L, int index) {
  return ToUserdata<Slice>(L, index, kSliceType);
}

// The Lua calls that can raise an error come before the constructor, and the metatable is set only
// after it, so __gc cannot meet an unbuilt object. The bytes are copied last, when __gc already
// owns the buffer.
Buffer* NewBuffer(lua_State* L, std::string_view bytes) {
  void* memory = lua_newuserdata(L, sizeof(Buffer));
  PushMetatable(L, kBufferType, kBufferMethods, Collect<Buffer>, BufferLen, BufferToString);
  auto* b = new (memory) Buffer();
  lua_setmetatable(L, -2);
  b->bytes.assign(bytes.data(), bytes.size());
  return b;
}

Slice* NewSlice(lua_State* L, int index, const char* data, size_t size) {
  // A relative index would point elsewhere after the pushes below, so it is made absolute first.
  index = index < 0 ? lua_gettop(L) + index + 1 : index;
  void* memory = lua_newuserdata(L, sizeof(Slice));
  PushMetatable(L, kSliceType, kSliceMethods, Collect<Slice>, SliceLen, SliceToString);
  auto* s = new (memory) Slice();
  lua_setmetatable(L, -2);
  lua_createtable(L, 1, 0);
  if (index > 0) {
    lua_pushvalue(L, index);
    lua_rawseti(L, -2, 1);
  }
  lua_setfenv(L, -2);
  s->data = data;
  s->size = size;
  s->levels.assign(1, Slice::Level{0, size, 0});
  return s;
}

std::string_view CheckBytes(lua_State* L, int index) {
  // Tests the type itself because lua_tolstring would accept a number and turn it into a string in
  // place. The views returned here are borrowed: they hold while the value stays alive and a
  // buffer's bytes are not changed.
  if (lua_type(L, index) == LUA_TSTRING) {
    size_t size;
    const char* s = lua_tolstring(L, index, &size);
    return std::string_view(s, size);
  }
  if (Buffer* b = ToBuffer(L, index)) return b->bytes;
  if (Slice* s = ToSlice(L, index)) return s->rest();
  ThrowTypeError(L, index, "string/buffer/slice");
}

std::string_view OptBytes(lua_State* L, int index) {
  return lua_isnoneornil(L, index) ? std::string_view() : CheckBytes(L, index);
}

void PushRange(lua_State* L, std::string_view bytes, int i_index, lua_Integer default_i) {
  size_t begin, end;
  Normalize(OptInteger(L, i_index, default_i), OptInteger(L, i_index + 1, -1), bytes.size(), &begin, &end);
  lua_pushlstring(L, bytes.data() + begin, end - begin);
}

std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i) out += ' ';
    // Without the cast, a byte of 0x80 or more could be negative as a char and index outside
    // kDigits. Byte 0xAF gives "AF".
    const auto c = static_cast<unsigned char>(bytes[i]);
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

void PushHexRange(lua_State* L, std::string_view bytes, int i_index) {
  size_t begin, end;
  Normalize(OptInteger(L, i_index, 1), OptInteger(L, i_index + 1, -1), bytes.size(), &begin, &end);
  const std::string hex = ToHex(bytes.substr(begin, end - begin));
  lua_pushlstring(L, hex.data(), hex.size());
}

int OpenBuffer(lua_State* L) {
  OpenModule(L, kBufferMethods, Guard<BufferNewBody>, Guard<BufferCallBody>);
  // `len` is added to the module table alone, so it is a module function but not a method of
  // buffers.
  lua_pushcfunction(L, BufferLen);
  lua_setfield(L, -2, "len");
  return 1;
}

int OpenSlice(lua_State* L) {
  return OpenModule(L, kSliceMethods, Guard<SliceNewBody>, Guard<SliceCallBody>);
}

}  // namespace engine::pb
