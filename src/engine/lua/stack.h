// Stack<T>: how a C++ type crosses the Lua stack.
//
//   Push(L, value)   pushes the value.
//   Get(L, index)    reads the value at an absolute index; throws ArgError when it does not fit.
//   Match(L, index)  kNoMatch, kConvertible or kExact, for overload resolution.
//   Name(L)          the type as script authors see it, for error messages.
//   kByReference     true for bound classes: a `T&` parameter is then an ordinary argument, while a
//                    `T&` of any other type is an out parameter.
//
// Here: booleans, numbers (integers are truncated toward zero and must fit their type), enums (as
// integers), strings (a number is accepted where a string is expected, and a numeric string where a
// number is), byte arrays (Lua strings of exactly their bytes), std::optional (nil is nullopt), and
// lists and maps (converted to and from fresh Lua tables). Bound classes, delegates and Lua references
// have their own headers; include engine/lua/binding.h for all of them.
#pragma once

#include <cstdint>
#include <limits>
#include <lua.hpp>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine::lua {

enum Score { kNoMatch = 0, kConvertible = 1, kExact = 2 };

// A Lua value that does not fit the C++ type asked for. The function that was converting its arguments
// turns it into a Lua error naming the argument.
struct ArgError {
  int index;
  std::string expected;
};
[[noreturn]] void ThrowArgError(int index, std::string expected);

// The type name of the value at `index` for messages: "nil", "number", or a bound class name.
std::string ValueTypeName(lua_State* L, int index);

// A key unique to T, used to find its metatables in a state's registry.
template <class T>
const void* TypeKey() {
  static const char key = 0;
  return &key;
}

template <class T>
struct Stack;

template <class T>
using StackOf = Stack<std::remove_cvref_t<T>>;

template <>
struct Stack<bool> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
  static bool Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TBOOLEAN) ThrowArgError(index, "boolean");
    return lua_toboolean(L, index) != 0;
  }
  static int Match(lua_State* L, int index) { return lua_type(L, index) == LUA_TBOOLEAN ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "boolean"; }
};

namespace detail {

// The number at `index`, or a numeric string's value (*exact false); nullopt for anything else.
inline std::optional<lua_Number> ToNumber(lua_State* L, int index, bool* exact) {
  const int type = lua_type(L, index);
  *exact = type == LUA_TNUMBER;
  if (type != LUA_TNUMBER && type != LUA_TSTRING) return std::nullopt;
  int is_number = 0;
  const lua_Number value = lua_tonumberx(L, index, &is_number);
  if (!is_number) return std::nullopt;
  return value;
}

template <class T>
bool FitsInteger(lua_Number value) {
  return value > static_cast<lua_Number>(std::numeric_limits<T>::min()) - 1.0 &&
         value < static_cast<lua_Number>(std::numeric_limits<T>::max()) + 1.0;
}

}  // namespace detail

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct Stack<T> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Get(lua_State* L, int index) {
    int is_number = 0;
    const lua_Number value = lua_tonumberx(L, index, &is_number);
    if (!is_number) ThrowArgError(index, "integer");
    if (!detail::FitsInteger<T>(value)) ThrowArgError(index, "integer in range");
    return static_cast<T>(value);
  }
  static int Match(lua_State* L, int index) {
    bool exact = false;
    const auto value = detail::ToNumber(L, index, &exact);
    if (!value || !detail::FitsInteger<T>(*value)) return kNoMatch;
    return exact && static_cast<lua_Number>(static_cast<T>(*value)) == *value ? kExact : kConvertible;
  }
  static std::string Name(lua_State*) { return "integer"; }
};

template <class T>
requires std::is_floating_point_v<T>
struct Stack<T> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
  static T Get(lua_State* L, int index) {
    int is_number = 0;
    const lua_Number value = lua_tonumberx(L, index, &is_number);
    if (!is_number) ThrowArgError(index, "number");
    return static_cast<T>(value);
  }
  static int Match(lua_State* L, int index) {
    bool exact = false;
    if (!detail::ToNumber(L, index, &exact)) return kNoMatch;
    return exact ? kExact : kConvertible;
  }
  static std::string Name(lua_State*) { return "number"; }
};

template <class T>
requires std::is_enum_v<T>
struct Stack<T> {
  using Underlying = std::underlying_type_t<T>;
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, T value) { Stack<Underlying>::Push(L, static_cast<Underlying>(value)); }
  static T Get(lua_State* L, int index) { return static_cast<T>(Stack<Underlying>::Get(L, index)); }
  static int Match(lua_State* L, int index) { return Stack<Underlying>::Match(L, index); }
  static std::string Name(lua_State*) { return "integer"; }
};

namespace detail {

inline std::string_view GetString(lua_State* L, int index) {
  size_t size = 0;
  const char* data = lua_tolstring(L, index, &size);
  if (!data) ThrowArgError(index, "string");
  return {data, size};
}

inline int MatchString(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING:
      return kExact;
    case LUA_TNUMBER:
      return kConvertible;
    default:
      return kNoMatch;
  }
}

}  // namespace detail

template <>
struct Stack<std::string_view> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
  // Valid while the argument stays on the stack, that is during the call.
  static std::string_view Get(lua_State* L, int index) { return detail::GetString(L, index); }
  static int Match(lua_State* L, int index) { return detail::MatchString(L, index); }
  static std::string Name(lua_State*) { return "string"; }
};

template <>
struct Stack<std::string> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const std::string& value) { lua_pushlstring(L, value.data(), value.size()); }
  static std::string Get(lua_State* L, int index) { return std::string(detail::GetString(L, index)); }
  static int Match(lua_State* L, int index) { return detail::MatchString(L, index); }
  static std::string Name(lua_State*) { return "string"; }
};

template <>
struct Stack<const char*> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const char* value) {
    if (value) {
      lua_pushstring(L, value);
    } else {
      lua_pushnil(L);
    }
  }
  static const char* Get(lua_State* L, int index) { return detail::GetString(L, index).data(); }
  static int Match(lua_State* L, int index) { return detail::MatchString(L, index); }
  static std::string Name(lua_State*) { return "string"; }
};

template <std::size_t N>
struct Stack<char[N]> : Stack<const char*> {};

// Byte arrays: Lua strings of exactly their bytes, zeros included.
template <>
struct Stack<std::vector<std::uint8_t>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const std::vector<std::uint8_t>& bytes) {
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  static std::vector<std::uint8_t> Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) ThrowArgError(index, "string of bytes");
    size_t size = 0;
    const auto* data = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, index, &size));
    return std::vector<std::uint8_t>(data, data + size);
  }
  static int Match(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "string of bytes"; }
};

template <>
struct Stack<std::span<const std::uint8_t>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, std::span<const std::uint8_t> bytes) {
    lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  // Valid while the argument stays on the stack, that is during the call.
  static std::span<const std::uint8_t> Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) ThrowArgError(index, "string of bytes");
    size_t size = 0;
    const auto* data = reinterpret_cast<const std::uint8_t*>(lua_tolstring(L, index, &size));
    return {data, size};
  }
  static int Match(lua_State* L, int index) { return lua_type(L, index) == LUA_TSTRING ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "string of bytes"; }
};

template <class T>
struct Stack<std::optional<T>> {
  static constexpr bool kByReference = false;
  static constexpr bool kOptional = true;
  static void Push(lua_State* L, const std::optional<T>& value) {
    if (value) {
      Stack<T>::Push(L, *value);
    } else {
      lua_pushnil(L);
    }
  }
  static std::optional<T> Get(lua_State* L, int index) {
    if (lua_isnoneornil(L, index)) return std::nullopt;
    return Stack<T>::Get(L, index);
  }
  static int Match(lua_State* L, int index) {
    return lua_isnoneornil(L, index) ? kExact : Stack<T>::Match(L, index);
  }
  static std::string Name(lua_State* L) { return Stack<T>::Name(L) + " or nil"; }
};

namespace detail {

// Converts the value on top of the stack as an element of the table argument at `table_index`.
template <class T>
T GetElement(lua_State* L, int table_index) {
  try {
    return Stack<T>::Get(L, lua_gettop(L));
  } catch (const ArgError&) {
    ThrowArgError(table_index, "table of " + Stack<T>::Name(L));
  }
}

template <class Map>
void PushMap(lua_State* L, const Map& map) {
  lua_createtable(L, 0, static_cast<int>(map.size()));
  for (const auto& [key, value] : map) {
    Stack<typename Map::key_type>::Push(L, key);
    Stack<typename Map::mapped_type>::Push(L, value);
    lua_rawset(L, -3);
  }
}

template <class Map>
Map GetMap(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TTABLE) ThrowArgError(index, "table");
  Map map;
  lua_pushnil(L);
  while (lua_next(L, index)) {
    auto value = GetElement<typename Map::mapped_type>(L, index);
    lua_pushvalue(L, -2);  // converting a copy keeps lua_next's key intact
    auto key = GetElement<typename Map::key_type>(L, index);
    lua_pop(L, 2);
    map.insert_or_assign(std::move(key), std::move(value));
  }
  return map;
}

}  // namespace detail

// Lists: tables with the elements at 1..n.
template <class T>
struct Stack<std::vector<T>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const std::vector<T>& list) {
    lua_createtable(L, static_cast<int>(list.size()), 0);
    for (size_t i = 0; i < list.size(); ++i) {
      Stack<T>::Push(L, list[i]);
      lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
  }
  static std::vector<T> Get(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TTABLE) ThrowArgError(index, "table");
    const int size = static_cast<int>(lua_objlen(L, index));
    std::vector<T> list;
    list.reserve(size);
    for (int i = 1; i <= size; ++i) {
      lua_rawgeti(L, index, i);
      list.push_back(detail::GetElement<T>(L, index));
      lua_pop(L, 1);
    }
    return list;
  }
  static int Match(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "table"; }
};

template <class K, class V>
struct Stack<std::map<K, V>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const std::map<K, V>& map) { detail::PushMap(L, map); }
  static std::map<K, V> Get(lua_State* L, int index) { return detail::GetMap<std::map<K, V>>(L, index); }
  static int Match(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "table"; }
};

template <class K, class V>
struct Stack<std::unordered_map<K, V>> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const std::unordered_map<K, V>& map) { detail::PushMap(L, map); }
  static std::unordered_map<K, V> Get(lua_State* L, int index) {
    return detail::GetMap<std::unordered_map<K, V>>(L, index);
  }
  static int Match(lua_State* L, int index) { return lua_type(L, index) == LUA_TTABLE ? kExact : kNoMatch; }
  static std::string Name(lua_State*) { return "table"; }
};

}  // namespace engine::lua
