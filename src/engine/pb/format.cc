/*
 * Walks a format string one character at a time, turning Lua arguments into wire bytes or wire
 * bytes into Lua values. Packing handles brackets, strings, bools and floats first, then sends the
 * integer letters through one check that yields 64 raw bits, narrowed per letter. Unpacking moves
 * the position of the slice's top level, and reads in two steps: the first switch takes raw bits
 * by wire shape, the second converts them to the Lua value the letter asks for.
 */
#include "engine/pb/format.h"

#include <bit>
#include <vector>

#include "engine/pb/error.h"
#include "engine/pb/value.h"
#include "engine/pb/wire.h"

namespace engine::pb {
namespace {

// Doubles as the test for a valid integer letter: null means the letter is not one, so callers
// must deal with s, t, c, b, f and F themselves.
const char* FormatType(char c) {
  switch (c) {
    case 'v':
      return "varint";
    case 'd':
      return "fixed32";
    case 'q':
      return "fixed64";
    case 'i':
      return "int32";
    case 'j':
      return "sint32";
    case 'u':
      return "uint32";
    case 'x':
      return "fixed32";
    case 'y':
      return "sfixed32";
    case 'I':
      return "int64";
    case 'J':
      return "sint64";
    case 'U':
      return "uint64";
    case 'X':
      return "fixed64";
    case 'Y':
      return "sfixed64";
    default:
      return nullptr;
  }
}

uint64_t CheckBits(lua_State* L, int arg, char format) {
  uint64_t bits = 0;
  switch (ReadBits(L, arg, &bits)) {
    case ValueError::kNone:
      return bits;
    case ValueError::kNotInteger:
    case ValueError::kOutOfRange:
      ThrowArgError(L, arg, "number has no integer representation");
    case ValueError::kFormat:
      if (format == 'v')
        ThrowArgError(L, arg, std::string("integer format error: '") + lua_tostring(L, arg) + "'");
      // Letters other than 'v' share the general message, which names the expected type and the
      // Lua type received.
      [[fallthrough]];
    default:
      ThrowArgError(L, arg,
                    std::string("number/'#number' expected for type '") + FormatType(format) + "', got " +
                        luaL_typename(L, arg));
  }
}

double CheckNumber(lua_State* L, int arg) {
  double d;
  if (ReadDouble(L, arg, &d) != ValueError::kNone) ThrowTypeError(L, arg, "number");
  return d;
}

// The bytes of a string, buffer or slice. A buffer's are copied to *copy: it may be the buffer being
// written, whose bytes move as it grows.
std::string_view CheckPackBytes(lua_State* L, int arg, std::string* copy) {
  if (lua_type(L, arg) == LUA_TSTRING) {
    size_t size;
    const char* s = lua_tolstring(L, arg, &size);
    return std::string_view(s, size);
  }
  const std::string_view bytes = CheckBytes(L, arg);
  if (!ToBuffer(L, arg)) return bytes;
  copy->assign(bytes.data(), bytes.size());
  return *copy;
}

// Undoes 32-bit zigzag: for n = 3, n >> 1 is 1 and the mask ~1 + 1 is all ones, giving -2; for n =
// 4 the mask is 0, giving 2.
int32_t ZigZag32(uint32_t n) {
  return static_cast<int32_t>((n >> 1) ^ (~(n & 1) + 1));
}

}  // namespace

int PackFormat(lua_State* L, std::string_view format, int arg, std::string* out) {
  WireWriter w(out);
  // Open '(' runs, innermost last, so a ')' closes the latest one. A run left open at the end of
  // the format is an error.
  std::vector<size_t> marks;
  std::string copy;
  for (char c : format) {
    switch (c) {
      case ' ':
        continue;
      case '(':
        marks.push_back(w.BeginLength());
        continue;
      case ')':
        if (marks.empty()) Fail("unexpected ')' in format");
        w.EndLength(marks.back());
        marks.pop_back();
        continue;
      case '#': {
        const lua_Integer at = CheckInteger(L, arg++);
        // The offset counts from 0 and may equal the current size, in which case nothing follows
        // it. The sign is tested before the cast, since a negative number would become a huge
        // size_t.
        if (at < 0 || static_cast<size_t>(at) > w.size()) Fail("encode bytes failed");
        w.InsertLength(static_cast<size_t>(at));
        continue;
      }
      case 's':
      case 't':
        w.LengthDelimited(CheckPackBytes(L, arg++, &copy));
        continue;
      case 'c': {
        w.Raw(CheckPackBytes(L, arg++, &copy));
        continue;
      }
      case 'b':
        w.Varint(lua_toboolean(L, arg++) ? 1 : 0);
        continue;
      case 'f':
        w.Fixed32(std::bit_cast<uint32_t>(static_cast<float>(CheckNumber(L, arg++))));
        continue;
      case 'F':
        w.Fixed64(std::bit_cast<uint64_t>(CheckNumber(L, arg++)));
        continue;
      default:
        break;
    }
    if (!FormatType(c)) Fail("invalid formater: '%c'", c);
    const uint64_t bits = CheckBits(L, arg, c);
    ++arg;
    switch (c) {
      case 'i':
        // Sign extension to 64 bits is what the wire format wants for int32: -1 goes out as a
        // ten-byte varint, not as the five bytes of 0xFFFFFFFF.
        w.Varint(static_cast<uint64_t>(int64_t{static_cast<int32_t>(bits)}));
        break;
      case 'j': {
        const auto n = static_cast<int32_t>(bits);
        // Zigzag keeps small negatives short: for n = -2 the shift gives 0xFFFFFFFC and n >> 31
        // gives all ones, so 3 is written. Shifting as unsigned avoids overflow on large values.
        w.Varint((static_cast<uint32_t>(n) << 1) ^ static_cast<uint32_t>(n >> 31));
        break;
      }
      case 'u':
        // The cast drops the upper half, so -1 is written as 4294967295.
        w.Varint(static_cast<uint32_t>(bits));
        break;
      case 'd':
      case 'x':
      case 'y':
        w.Fixed32(static_cast<uint32_t>(bits));
        break;
      case 'J':
        w.Varint(ZigZagEncode(static_cast<int64_t>(bits)));
        break;
      case 'q':
      case 'X':
      case 'Y':
        w.Fixed64(bits);
        break;
      default:
        w.Varint(bits);
        break;  // v I U
    }
  }
  if (!marks.empty()) Fail("unmatch '(' in format");
  return arg;
}

int UnpackFormat(lua_State* L, std::string_view format, int arg, Slice* slice, const Options& options) {
  int pushed = 0;
  for (char c : format) {
    luaL_checkstack(L, 2, "pb unpack");
    Slice::Level& level = slice->top();
    const char* base = slice->data;
    // Positions are 0-based inside and 1-based in Lua and in error texts.
    const size_t offset = level.pos + 1;
    switch (c) {
      case ' ':
        continue;
      case '@':
        lua_pushnumber(L, static_cast<double>(level.pos + 1));
        ++pushed;
        continue;
      case '*':
      case '+': {
        const lua_Integer n = CheckInteger(L, arg++);
        // '*' takes a 1-based position and '+' a signed distance. With pos at 4, '*' with 3 moves
        // to 2 and '+' with -1 moves to 3. Landing exactly on the level's end is allowed; leaving
        // the level is not.
        const lua_Integer to = c == '*' ? n - 1 : static_cast<lua_Integer>(level.pos) + n;
        if (to < static_cast<lua_Integer>(level.start) || to > static_cast<lua_Integer>(level.end))
          Fail("invalid position %ld at offset %zu", static_cast<long>(c == '*' ? n : to + 1), offset);
        level.pos = static_cast<size_t>(to);
        continue;
      }
      default:
        break;
    }
    if (c == 'c') {
      const lua_Integer n = CheckInteger(L, arg++);
      // Unlike the other value letters, 'c' fails when too few bytes remain instead of giving nil;
      // a count of 0 at the end gives an empty string.
      if (n < 0 || static_cast<size_t>(n) > level.end - level.pos)
        Fail("invalid sub string at offset %zu", offset);
      lua_pushlstring(L, base + level.pos, static_cast<size_t>(n));
      level.pos += static_cast<size_t>(n);
      ++pushed;
      continue;
    }
    if (!FormatType(c) && c != 's' && c != 't' && c != 'b' && c != 'f' && c != 'F')
      Fail("invalid formater: '%c'", c);
    ++pushed;
    // At the end of the level each value letter gives nil, so "vvv" over two varints returns two
    // numbers and a nil. A value cut short partway is an error instead.
    if (level.pos == level.end) {
      lua_pushnil(L);
      continue;
    }
    // The reader sees just the rest of the current level, so a bad length cannot reach into the
    // bytes of an enclosing one.
    WireReader r(std::string_view(base + level.pos, level.end - level.pos));
    uint64_t v = 0;
    uint32_t v32 = 0;
    bool ok = true;
    const char* kind = "varint";
    switch (c) {
      case 's':
      case 't': {
        std::string_view bytes;
        ok = r.ReadLengthDelimited(&bytes);
        kind = "bytes";
        if (ok) lua_pushlstring(L, bytes.data(), bytes.size());
        break;
      }
      case 'd':
      case 'x':
      case 'y':
      case 'f':
        ok = r.ReadFixed32(&v32);
        kind = "fixed32";
        break;
      case 'q':
      case 'X':
      case 'Y':
      case 'F':
        ok = r.ReadFixed64(&v);
        kind = "fixed64";
        break;
      default:
        ok = r.ReadVarint(&v);
        break;
    }
    if (!ok) Fail("invalid %s value at offset %zu", kind, offset);
    // The position moves after a successful read, so a failed value leaves it at that value's
    // start.
    level.pos += static_cast<size_t>(r.position() - (base + level.pos));
    switch (c) {
      case 's':
      case 't':
        break;
      case 'b':
        lua_pushboolean(L, v != 0);
        break;
      case 'f':
        lua_pushnumber(L, std::bit_cast<float>(v32));
        break;
      case 'F':
        lua_pushnumber(L, std::bit_cast<double>(v));
        break;
      case 'd':
      case 'x':
        lua_pushnumber(L, v32);
        break;
      case 'y':
        lua_pushnumber(L, static_cast<int32_t>(v32));
        break;
      case 'i':
        // Keeping the low 32 bits brings the ten-byte varint of -1 back to -1.
        lua_pushnumber(L, static_cast<int32_t>(v));
        break;
      case 'u':
        lua_pushnumber(L, static_cast<uint32_t>(v));
        break;
      case 'j':
        lua_pushnumber(L, ZigZag32(static_cast<uint32_t>(v)));
        break;
      case 'I':
      case 'Y':
        // A double holds any 32-bit integer exactly but not any 64-bit one, so 64-bit values go
        // through helpers that take the options.
        PushInt64(L, static_cast<int64_t>(v), options);
        break;
      case 'J':
        PushInt64(L, ZigZagDecode(v), options);
        break;
      default:
        PushUint64(L, v, options);
        break;  // v q U X
    }
  }
  return pushed;
}

}  // namespace engine::pb
