/*
 * Converts between Lua stack slots and a variant with one alternative per kind of value. FromLua
 * copies plain values out and keeps a weak handle or a reference for the rest; Push visits the
 * variant for the way back. FromLua never builds a RecordValue, so a host record that returns from
 * Lua no longer counts as one. The accessors answer for their own alternative and report nothing
 * for the others.
 */
#include "core/base/script_value.h"

#include "core/base/number_text.h"

namespace tabla {

ScriptValue ScriptValue::FromLua(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return ScriptValue();
    case LUA_TBOOLEAN:
      return ScriptValue(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      return ScriptValue(static_cast<double>(lua_tonumber(L, index)));
    // Only real strings get here, so lua_tolstring does not convert a number in its stack slot.
    // Passing the size keeps embedded zero bytes.
    case LUA_TSTRING: {
      size_t size = 0;
      const char* data = lua_tolstring(L, index, &size);
      return ScriptValue(std::string(data, size));
    }
    default:
      break;
  }
  // Tables, functions and userdata reach this point. Only a box of an engine object is unwrapped
  // to its handle; the others fall through to the reference below.
  if (engine::lua::Box* box = engine::lua::ToBox(L, index);
      box && box->cls->kind == engine::lua::ClassKind::kEngineObject) {
    ScriptValue v;
    v.value_ = box->handle;
    return v;
  }
  ScriptValue v;
  v.value_ = engine::lua::Ref::FromStack(L, index);
  return v;
}

void ScriptValue::Push(lua_State* L) const {
  // One overload for each alternative of value_; a new alternative needs its own here.
  struct Pusher {
    lua_State* L;
    void operator()(std::monostate) const { lua_pushnil(L); }
    void operator()(bool flag) const { lua_pushboolean(L, flag); }
    void operator()(double number) const { lua_pushnumber(L, number); }
    void operator()(const std::string& text) const { lua_pushlstring(L, text.data(), text.size()); }
    void operator()(const engine::Handle<engine::Object>& handle) const {
      engine::lua::PushObject(L, handle.get(), engine::lua::TypeKey<engine::Object>());
    }
    void operator()(const RecordValue& record) const { record.push(L, record.record); }
    void operator()(const engine::lua::Ref& ref) const { ref.Push(L); }
  };
  std::visit(Pusher{L}, value_);
}

// A handle whose object has died counts as nil although the variant still holds it, so the answer
// can change without a write to this value.
bool ScriptValue::is_nil() const {
  if (std::holds_alternative<std::monostate>(value_)) return true;
  if (auto* handle = std::get_if<engine::Handle<engine::Object>>(&value_)) return !handle->alive();
  return false;
}

std::optional<bool> ScriptValue::flag() const {
  if (auto* f = std::get_if<bool>(&value_)) return *f;
  return std::nullopt;
}

// No conversion between kinds: the text "12" gives nullopt here.
std::optional<double> ScriptValue::number() const {
  if (auto* n = std::get_if<double>(&value_)) return *n;
  return std::nullopt;
}

const std::string* ScriptValue::text() const {
  return std::get_if<std::string>(&value_);
}

engine::Object* ScriptValue::object() const {
  auto* handle = std::get_if<engine::Handle<engine::Object>>(&value_);
  return handle ? handle->get() : nullptr;
}

std::string ScriptValue::ToString() const {
  // Has to come first: a dead handle would otherwise pass every test below and end as "<lua
  // value>".
  if (is_nil()) return "nil";
  if (auto f = flag()) return *f ? "true" : "false";
  if (auto n = number()) return FloatText(*n);
  if (auto* t = text()) return *t;
  if (engine::Object* o = object()) return "<" + std::string(o->type_name()) + " '" + o->name() + "'>";
  if (std::holds_alternative<RecordValue>(value_)) return "<record>";
  return "<lua value>";
}

}  // namespace tabla
