// Box: the userdata that stands for an instance of a bound class in Lua.
//
// Engine objects are boxed by weak handle, once per object: while the object lives, pushing it again
// gives the same userdata (a weak-valued cache keyed by instance id), and once it is destroyed every
// use of the userdata raises "object has been destroyed". An engine object created by a script's
// constructor is owned by its userdata and destroyed when the userdata is collected. Records are boxed
// with shared ownership (a copy when pushed by value) or, for a raw pointer, without ownership: such a
// pointee must outlive the state (singletons).
#pragma once

#include <lua.hpp>
#include <memory>
#include <stdexcept>

#include "engine/lua/class_registry.h"
#include "engine/scene/object.h"

namespace engine::lua {

// Marks the memory of every Box, so that a userdata is known as one without reading anything that
// a script could have changed (its metatable, or the class pointer of something that is no Box).
inline constexpr char kBoxTag = 0;

struct Box {
  const ClassInfo* cls;         // the class of the instance, fixed when the box is made
  void* self;                   // records: the instance, as a pointer to cls's type
  std::shared_ptr<void> owner;  // what keeps the instance alive, when the box owns it
  Handle<Object> handle;        // engine objects
  const char* tag = &kBoxTag;   // cleared when the box is collected
};

// Raised when a script uses an engine object after its destruction.
class ObjectDestroyed : public std::runtime_error {
 public:
  ObjectDestroyed() : std::runtime_error("object has been destroyed") {}
};

// The box at `index`, or null when the value is not an instance of a bound class. The box's own class
// decides what it is, whatever metatable the userdata has.
inline Box* ToBox(lua_State* L, int index) {
  if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Box)) return nullptr;
  auto* box = static_cast<Box*>(lua_touserdata(L, index));
  return box->tag == &kBoxTag ? box : nullptr;
}

// The class bound for `key` in L's state, null when unbound.
const ClassInfo* FindClass(lua_State* L, const void* key);
// The Lua name of `key`'s class, or "object" when unbound.
std::string ClassName(lua_State* L, const void* key);

// Pushes an engine object (nil for null) as its most derived bound class, falling back to the class of
// `static_key` and then to the root object class.
void PushObject(lua_State* L, Object* object, const void* static_key);
// Pushes an engine object that the new userdata owns.
void PushOwnedObject(lua_State* L, std::shared_ptr<Object> object, const void* static_key);
// Pushes a record; `owner` may be empty for a pointee that outlives the state. Throws
// std::logic_error when the class is not bound.
void PushRecord(lua_State* L, std::shared_ptr<void> owner, void* self, const void* key);

// A record box's instance as a pointer to `key`'s class (a base of the box's class).
inline void* RecordSelf(const Box& box, const void* key) {
  void* self = box.self;
  for (const ClassInfo* c = box.cls; c && c->key != key; c = c->base) self = c->to_base(self);
  return self;
}

// Global IsNull(value): true for nil and for destroyed engine objects.
int IsNull(lua_State* L);

namespace detail {
// Creates the object cache and the root object class of a new state.
void InitObjectBoxes(lua_State* L);
// The metamethods shared by every instance metatable.
int GcBox(lua_State* L);
int BoxToString(lua_State* L);
int BoxEquals(lua_State* L);
}  // namespace detail

}  // namespace engine::lua
