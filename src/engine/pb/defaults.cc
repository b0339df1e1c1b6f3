/*
 * Turns the defaults of message fields into Lua values and keeps them in one table per message
 * type. PushDefaults looks first for a table set by a script, then in a cache reached through the
 * Lua environment table, and builds from the type's layout only when both miss. Each value comes
 * from PushFieldDefault, which parses the schema's text when there is one and uses the zero of the
 * field's type otherwise. Results travel on the Lua stack, so the pushes and pops of each function
 * must balance for its callers.
 */
#include "engine/pb/defaults.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "engine/pb/names.h"
#include "engine/pb/value.h"

namespace engine::pb {
namespace {

// protoc writes bytes defaults with C escapes ("\001\377").
std::string Unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c >= '0' && c <= '7') {
      int v = 0;
      // Takes up to three octal digits: \377 gives 3*64 + 7*8 + 7 = 255. The loop stops one past
      // the last digit, so i then steps back to let the outer ++i land on the next character.
      for (int n = 0; n < 3 && i < s.size() && s[i] >= '0' && s[i] <= '7'; ++n, ++i) v = v * 8 + (s[i] - '0');
      --i;
      out += static_cast<char>(v);
    } else if (c == 'x' && i + 1 < s.size()) {
      int v = 0;
      int n = 0;
      while (n < 2 && i + 1 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1]))) {
        const char h = s[++i];
        v = v * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
        ++n;
      }
      out += static_cast<char>(v);
    } else {
      switch (c) {
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'a':
          out += '\a';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'v':
          out += '\v';
          break;
        default:
          out += c;
          break;
      }
    }
  }
  return out;
}

// Pushes exactly one value. When names are wanted, a number that the enum table does not know
// comes out as the plain number, not nil.
void PushEnumValue(const Context& ctx, const Type& type, int32_t number) {
  if (ctx.state->options.enum_as == Options::EnumAs::kName) {
    PushEnumTable(ctx, type);
    lua_rawgeti(ctx.L, -1, number);
    lua_remove(ctx.L, -2);
    if (!lua_isnil(ctx.L, -1)) return;
    lua_pop(ctx.L, 1);
  }
  lua_pushnumber(ctx.L, number);
}

// Pushes the value of a default text; pushes nothing and returns false when the text does not fit.
bool PushText(const Context& ctx, const Slot& slot, const std::string& text) {
  lua_State* L = ctx.L;
  const Options& options = ctx.state->options;
  // strtoll and strtoull set errno on overflow but never clear it, so an old error would make a
  // good text look out of range.
  errno = 0;
  char* end = nullptr;
  switch (slot.type) {
    case FieldType::kString:
      PushString(L, text);
      return true;
    case FieldType::kBytes:
      PushString(L, Unescape(text));
      return true;
    case FieldType::kBool:
      if (text != "true" && text != "false") return false;
      lua_pushboolean(L, text == "true");
      return true;
    case FieldType::kFloat:
    case FieldType::kDouble: {
      const double d = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end) return false;
      lua_pushnumber(L, slot.type == FieldType::kFloat ? static_cast<float>(d) : d);
      return true;
    }
    case FieldType::kEnum:
      for (const auto& [name, number] : slot.target->values) {
        if (name == text) {
          PushEnumValue(ctx, *slot.target, number);
          return true;
        }
      }
      return false;
    default:
      break;
  }
  if (IsSigned(slot.type)) {
    const long long v = std::strtoll(text.c_str(), &end, 0);
    if (end == text.c_str() || *end || errno) return false;
    PushInt64(L, v, options);
  } else {
    // strtoull takes a minus sign and wraps, which would turn "-1" into 18446744073709551615.
    if (!text.empty() && text[0] == '-') return false;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    if (end == text.c_str() || *end || errno) return false;
    PushUint64(L, v, options);
  }
  return true;
}

void PushZero(const Context& ctx, const Slot& slot) {
  switch (slot.type) {
    case FieldType::kString:
    case FieldType::kBytes:
      lua_pushliteral(ctx.L, "");
      return;
    case FieldType::kBool:
      lua_pushboolean(ctx.L, 0);
      return;
    case FieldType::kEnum:
      PushEnumValue(ctx, *slot.target, 0);
      return;
    default:
      lua_pushnumber(ctx.L, 0);
      return;
  }
}

bool Usable(const Slot& s) {
  return !s.repeated && !s.is_message() && s.type != FieldType::kNone && !s.skipped &&
         (s.type != FieldType::kEnum || s.target);
}

void Build(const Context& ctx, const Type& type) {
  lua_State* L = ctx.L;
  const Layout& layout = ctx.state->schema.LayoutOf(type);
  lua_newtable(L);
  for (const Slot& s : layout.slots) {
    if (!Usable(s)) continue;
    // For proto2 this asks whether a default was written, not what it is, so an empty string
    // written as default still gets an entry.
    if (type.proto3 ? !s.implicit_presence : !s.field->default_value) continue;
    PushString(L, s.field->name);
    PushFieldDefault(ctx, s);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 2);
      continue;
    }
    lua_rawset(L, -3);
  }
  // The table becomes its own __index, so setting it as a metatable makes absent fields read as
  // their defaults.
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
}

}  // namespace

void PushFieldDefault(const Context& ctx, const Slot& slot) {
  if (!Usable(slot)) {
    lua_pushnil(ctx.L);
    return;
  }
  if (slot.field->default_value) {
    // A text that does not fit its type gives nil rather than the type's zero, and Build then
    // leaves the field out.
    if (!PushText(ctx, slot, *slot.field->default_value)) lua_pushnil(ctx.L);
    return;
  }
  PushZero(ctx, slot);
}

void PushOwnDefaults(const Context& ctx, std::string_view name) {
  lua_rawgeti(ctx.L, ctx.env, kEnvOwnDefaults);
  PushString(ctx.L, name);
  lua_rawget(ctx.L, -2);
  lua_remove(ctx.L, -2);
}

void PushDefaults(const Context& ctx, const Type& type) {
  lua_State* L = ctx.L;
  luaL_checkstack(L, 8, "pb defaults");
  PushOwnDefaults(ctx, type.name);
  if (lua_istable(L, -1)) return;
  lua_pop(L, 1);
  lua_rawgeti(L, ctx.env, kEnvDefaults);
  PushString(L, type.name);
  lua_rawget(L, -2);
  // The cached table itself is handed out, not a copy, so a change made to it shows up in later
  // uses until it is rebuilt.
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    Build(ctx, type);
    PushString(L, type.name);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

void ReplaceOwnDefaults(const Context& ctx, std::string_view name, int index) {
  lua_State* L = ctx.L;
  // Made absolute first, because the pushes below would shift what a negative index refers to.
  index = AbsIndex(L, index);
  lua_rawgeti(L, ctx.env, kEnvOwnDefaults);
  PushString(L, name);
  lua_rawget(L, -2);  // the previous one, returned
  PushString(L, name);
  lua_pushvalue(L, index);
  // The stack holds the own tables, the previous table, the name and the new value, so -4 is the
  // own tables; storing nil removes the entry.
  lua_rawset(L, -4);
  lua_remove(L, -2);
}

}  // namespace engine::pb
