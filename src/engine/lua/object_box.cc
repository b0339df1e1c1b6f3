/*
 * Wraps engine objects and records in userdata that Lua can hold, and supplies the metamethods
 * that work on them. Engine objects are noted in a registry table keyed by instance id, so a plain
 * push first looks for the existing userdata and makes a new one only on a miss; records skip that
 * table and get a new userdata on each push. InitObjectBoxes must have run on the state before the
 * first engine object is pushed.
 */
#include "engine/lua/object_box.h"

#include <cstdio>
#include <typeinfo>

#include "engine/lua/stack.h"
#include "engine/lua/state.h"

namespace engine::lua {
namespace {

// Only its address is used, as a registry key unique to this code.
char object_cache_key;

ClassRegistry& Classes(lua_State* L) {
  return State::From(L)->classes();
}

void PushCache(lua_State* L) {
  lua_pushlightuserdata(L, &object_cache_key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void PushNewBox(lua_State* L, const ClassInfo& cls, Box value) {
  // The box is constructed before the metatable is set, so a collection can never run GcBox on raw
  // memory.
  new (lua_newuserdata(L, sizeof(Box))) Box(std::move(value));
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatable_ref);
  lua_setmetatable(L, -2);
}

// Tries the object's run-time type, then the class the caller named, then Object, which has to be
// registered because the last result is dereferenced unconditionally.
const ClassInfo& ClassOfObject(lua_State* L, const Object& object, const void* static_key) {
  ClassRegistry& classes = Classes(L);
  if (const ClassInfo* cls = classes.FindByType(typeid(object))) return *cls;
  if (const ClassInfo* cls = classes.Find(static_key)) return *cls;
  return *classes.Find(TypeKey<Object>());
}

// Pushes the cached box of `object` and returns true, or pushes nothing and returns false.
bool PushCached(lua_State* L, const Object& object) {
  PushCache(L);
  lua_rawgeti(L, -1, object.instance_id());
  if (lua_isnil(L, -1)) {
    lua_pop(L, 2);
    return false;
  }
  lua_remove(L, -2);
  return true;
}

void Cache(lua_State* L, const Object& object) {
  PushCache(L);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, object.instance_id());
  lua_pop(L, 1);
}

}  // namespace

const ClassInfo* FindClass(lua_State* L, const void* key) {
  return Classes(L).Find(key);
}

std::string ClassName(lua_State* L, const void* key) {
  const ClassInfo* cls = FindClass(L, key);
  return cls ? cls->name : "object";
}

std::string ValueTypeName(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNONE) return "no value";
  if (Box* box = ToBox(L, index)) return box->cls->name;
  return luaL_typename(L, index);
}

void PushObject(lua_State* L, Object* object, const void* static_key) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  // On a hit static_key has no effect: the class was fixed when the box was made.
  if (PushCached(L, *object)) return;
  const ClassInfo& cls = ClassOfObject(L, *object, static_key);
  PushNewBox(L, cls, Box{&cls, nullptr, nullptr, Handle<Object>(object)});
  Cache(L, *object);
}

void PushOwnedObject(lua_State* L, std::shared_ptr<Object> object, const void* static_key) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  const ClassInfo& cls = ClassOfObject(L, *object, static_key);
  // Taken while object still holds the pointer, as the move in the next line empties it; Cache
  // therefore reaches the object through the box's handle.
  Handle<Object> handle(object.get());
  PushNewBox(L, cls, Box{&cls, nullptr, std::move(object), std::move(handle)});
  Cache(L, *static_cast<Box*>(lua_touserdata(L, -1))->handle);
}

void PushRecord(lua_State* L, std::shared_ptr<void> owner, void* self, const void* key) {
  const ClassInfo* cls = FindClass(L, key);
  if (!cls || cls->kind != ClassKind::kRecord) throw std::logic_error("record class is not bound to Lua");
  PushNewBox(L, *cls, Box{cls, self, std::move(owner), {}});
}

int IsNull(lua_State* L) {
  bool null = lua_isnoneornil(L, 1);
  if (Box* box = ToBox(L, 1)) null = box->cls->kind == ClassKind::kEngineObject && !box->handle;
  lua_pushboolean(L, null);
  return 1;
}

namespace detail {

void InitObjectBoxes(lua_State* L) {
  lua_pushlightuserdata(L, &object_cache_key);
  lua_createtable(L, 0, 0);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "v");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

// Lua frees only the memory of a userdata, so the Box built by placement new has to be destroyed
// here to release its owner and handle.
int GcBox(lua_State* L) {
  if (Box* box = ToBox(L, 1)) {
    box->tag = nullptr;
    std::destroy_at(box);
  }
  return 0;
}

int BoxToString(lua_State* L) {
  Box* box = ToBox(L, 1);
  if (!box) return 0;
  if (box->cls->kind == ClassKind::kRecord) {
    lua_pushfstring(L, "%s: %p", box->cls->name.c_str(), box->self);
  } else if (Object* object = box->handle.get()) {
    lua_pushfstring(L, "%s: %s", box->cls->name.c_str(), object->name().c_str());
  } else {
    lua_pushfstring(L, "%s (destroyed)", box->cls->name.c_str());
  }
  return 1;
}

int BoxEquals(lua_State* L) {
  Box* a = ToBox(L, 1);
  Box* b = ToBox(L, 2);
  bool equal = false;
  if (a && b && a->cls->kind == b->cls->kind) {
    // Instance ids are compared without resolving the handles. Two boxes of one record are
    // distinct userdata, so only this test on self makes them equal.
    equal = a->cls->kind == ClassKind::kRecord ? a->self == b->self
                                               : a->handle.instance_id() == b->handle.instance_id();
  }
  lua_pushboolean(L, equal);
  return 1;
}

}  // namespace detail
}  // namespace engine::lua
