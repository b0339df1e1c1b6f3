// ScriptValue: the "object" argument of the host's callbacks (CorvanaDelegates): nothing, a flag, a
// number, a text or byte array (a Lua string of exactly its bytes), an engine object (held by weak
// handle; a destroyed one reads as nothing), a shared host record of a bound class, or any other Lua
// value a script passed in (kept as a reference into its state).
//
// It crosses to Lua as that value; from Lua, nil, booleans, numbers, strings and bound engine objects
// become their host forms and every other value is kept as a reference.
#pragma once

#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/lua/binding.h"
#include "engine/scene/object.h"

namespace tabla {

class ScriptValue {
 public:
  ScriptValue() = default;
  explicit ScriptValue(bool flag) : value_(flag) {}
  explicit ScriptValue(int number) : value_(static_cast<double>(number)) {}
  explicit ScriptValue(double number) : value_(number) {}
  explicit ScriptValue(std::string text) : value_(std::move(text)) {}
  explicit ScriptValue(const char* text) : value_(std::string(text ? text : "")) {}
  explicit ScriptValue(engine::Object* object) : value_(engine::Handle<engine::Object>(object)) {}

  // A host record pushed as an instance of T's bound class, shared with the host.
  template <class T>
  static ScriptValue Record(std::shared_ptr<T> record) {
    ScriptValue v;
    v.value_ = RecordValue{std::move(record), [](lua_State* L, const std::shared_ptr<void>& r) {
                             engine::lua::Stack<std::shared_ptr<T>>::Push(L, std::static_pointer_cast<T>(r));
                           }};
    return v;
  }

  // The value at `index` of L.
  static ScriptValue FromLua(lua_State* L, int index);
  void Push(lua_State* L) const;

  bool is_nil() const;
  std::optional<bool> flag() const;
  std::optional<double> number() const;
  // The text or bytes, or null.
  const std::string* text() const;
  // The engine object while it lives, else null.
  engine::Object* object() const;
  // A short description for logs: "nil", "true", "12.5", the text, "<GameObject 'Name'>", "<record>".
  std::string ToString() const;

 private:
  struct RecordValue {
    std::shared_ptr<void> record;
    void (*push)(lua_State*, const std::shared_ptr<void>&);
  };
  std::variant<std::monostate, bool, double, std::string, engine::Handle<engine::Object>, RecordValue,
               engine::lua::Ref>
      value_;
};

}  // namespace tabla

namespace engine::lua {

template <>
struct Stack<tabla::ScriptValue> {
  static constexpr bool kByReference = false;
  static void Push(lua_State* L, const tabla::ScriptValue& value) { value.Push(L); }
  static tabla::ScriptValue Get(lua_State* L, int index) { return tabla::ScriptValue::FromLua(L, index); }
  static int Match(lua_State*, int) { return kConvertible; }
  static std::string Name(lua_State*) { return "any value"; }
};

}  // namespace engine::lua
