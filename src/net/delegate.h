// Delegate<void(Args...)>: a multicast handler field, as the transport's handler fields need.
//
// Stand-in with the shape of the engine's delegate until that lands; swap this file for an alias of
// it. Add() returns an id for Remove(); Invoke() calls the handlers in subscription order, over the
// list as it was when the call began (a handler removed meanwhile is skipped); assigning a handler
// makes it the only one (an empty function clears the list); the delegate converts to true while
// it has a handler.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tabla {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler handler) {
    if (!handler) return 0;
    slots_.push_back(std::make_shared<Slot>(Slot{next_id_, std::move(handler), false}));
    return next_id_++;
  }

  void Remove(int id) {
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        slots_.erase(it);
        return;
      }
    }
  }

  void Clear() {
    for (auto& s : slots_) s->removed = true;
    slots_.clear();
  }

  Delegate& operator=(Handler handler) {
    Clear();
    Add(std::move(handler));
    return *this;
  }

  void Invoke(Args... args) const {
    const auto snapshot = slots_;
    for (const auto& s : snapshot) {
      if (!s->removed) s->handler(args...);
    }
  }

  explicit operator bool() const { return !slots_.empty(); }
  size_t Count() const { return slots_.size(); }

 private:
  struct Slot {
    int id;
    Handler handler;
    bool removed;
  };
  std::vector<std::shared_ptr<Slot>> slots_;
  int next_id_ = 1;
};

}  // namespace tabla
