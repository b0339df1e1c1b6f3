// Ref: a C++ holder of one Lua value (a function, a coroutine, a table...), kept alive in the registry
// of its state.
//
// Copies share the same registry slot, which is released with the last copy. When the state closes
// first, every Ref of it reads as closed (alive() false, Push pushes nil) and its release touches
// nothing, so holders may outlive their state safely. Main thread only.
#pragma once

#include <lua.hpp>
#include <memory>

namespace engine::lua {

class State;

namespace detail {

// What holders of Lua values keep of their state. The state clears it when it closes.
struct StateLink {
  lua_State* L = nullptr;
  State* state = nullptr;
  int message_handler_ref = LUA_NOREF;
  int call_depth = 0;  // calls from the host into the state now running (see HostCallDepth)
  bool open() const { return L != nullptr; }
};

// The link of the state that owns L (or L's thread). Throws std::logic_error for a foreign state.
const std::shared_ptr<StateLink>& LinkOf(lua_State* L);

struct RefSlot {
  RefSlot(std::shared_ptr<StateLink> link, int ref) : link(std::move(link)), ref(ref) {}
  ~RefSlot();
  RefSlot(const RefSlot&) = delete;
  RefSlot& operator=(const RefSlot&) = delete;

  std::shared_ptr<StateLink> link;
  int ref;
};

}  // namespace detail

class Ref {
 public:
  Ref() = default;

  // A reference to the value at `index` of L (the state or one of its threads); nil gives an empty Ref.
  static Ref FromStack(lua_State* L, int index);

  bool empty() const { return !slot_; }
  // Holds a value and its state is still open.
  bool alive() const { return slot_ && slot_->link->open(); }
  // The main thread of the value's state; null when empty or closed.
  lua_State* state() const { return alive() ? slot_->link->L : nullptr; }
  // Pushes the value on L, which must belong to the same state; nil when empty or closed.
  void Push(lua_State* L) const;
  // The same Lua value (raw equality) in the same open state.
  bool RawEquals(const Ref& other) const;
  // The Lua type (LUA_TFUNCTION...) of the value; LUA_TNIL when empty or closed.
  int type() const;

 protected:
  detail::StateLink* link() const { return slot_ ? slot_->link.get() : nullptr; }

 private:
  std::shared_ptr<detail::RefSlot> slot_;
};

}  // namespace engine::lua
