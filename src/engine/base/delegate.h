// Delegate<R(Args...)>: a multicast delegate, a value holding an ordered list of listeners.
//
// Add appends a listener (the same listener may be added more than once and is then called that many
// times); Remove takes away its last occurrence, one at a time. Invoke calls every listener in
// subscription order over a snapshot of the list, so listeners added or removed during the call take
// effect on the next one; it returns the last listener's result (R{} when there is none). An exception
// from a listener ends the call and propagates. Delivery points (where events from outside reach
// listeners) use InvokeEach or InvokeLogged instead: a listener that throws is reported and every
// other listener is still called, once.
//
// Copies share their list until one of them changes (copy-on-write), so copying and invoking never
// allocate. Listeners compare through Matches(): free functions by address, object methods by object
// and method, other callables only with themselves (keep the ListenerPtr that Bind returns to remove
// them). Main thread only.
#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/exception_text.h"
#include "engine/base/log.h"

namespace engine {

template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
 public:
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual R Invoke(Args... args) const = 0;
    // True when removing `other` should remove this listener.
    virtual bool Matches(const Listener& other) const { return this == &other; }
  };
  using ListenerPtr = std::shared_ptr<const Listener>;
  using Function = R (*)(Args...);

  Delegate() = default;
  Delegate(std::nullptr_t) {}
  Delegate(ListenerPtr listener) { Add(std::move(listener)); }
  Delegate(Function function) { Add(function); }

  static ListenerPtr Bind(Function function) { return std::make_shared<FunctionListener>(function); }
  template <class T>
  static ListenerPtr Bind(T* object, R (T::*method)(Args...)) {
    return std::make_shared<MethodListener<T>>(object, method);
  }
  template <class F>
  static ListenerPtr BindCallable(F callable) {
    return std::make_shared<CallableListener<F>>(std::move(callable));
  }

  void Add(ListenerPtr listener) {
    if (!listener) return;
    auto list = Copy();
    list->push_back(std::move(listener));
    list_ = std::move(list);
  }
  void Add(Function function) { Add(Bind(function)); }
  template <class T>
  void Add(T* object, R (T::*method)(Args...)) {
    Add(Bind(object, method));
  }

  // Removes the last occurrence of `other`'s listeners as one contiguous run. False when absent.
  bool Remove(const Delegate& other) {
    const std::size_t n = other.size();
    if (n == 0 || n > size()) return false;
    const auto& mine = *list_;
    const auto& theirs = *other.list_;
    for (std::size_t start = mine.size() - n + 1; start-- > 0;) {
      bool match = true;
      for (std::size_t i = 0; i < n && match; ++i) match = mine[start + i]->Matches(*theirs[i]);
      if (!match) continue;
      auto list = std::make_shared<std::vector<ListenerPtr>>();
      list->reserve(mine.size() - n);
      list->insert(list->end(), mine.begin(), mine.begin() + start);
      list->insert(list->end(), mine.begin() + start + n, mine.end());
      list_ = list->empty() ? nullptr : std::move(list);
      return true;
    }
    return false;
  }
  bool Remove(const ListenerPtr& listener) { return Remove(Delegate(listener)); }
  bool Remove(Function function) { return Remove(Delegate(function)); }
  template <class T>
  bool Remove(T* object, R (T::*method)(Args...)) {
    return Remove(Delegate(Bind(object, method)));
  }

  void Clear() { list_.reset(); }
  bool empty() const { return !list_; }
  std::size_t size() const { return list_ ? list_->size() : 0; }
  explicit operator bool() const { return !empty(); }

  R Invoke(Args... args) const {
    const auto snapshot = list_;
    if (!snapshot) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    const auto& list = *snapshot;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i]->Invoke(args...);
    return list.back()->Invoke(args...);
  }
  R operator()(Args... args) const { return Invoke(args...); }

  // Calls every listener (over a snapshot, like Invoke); one that throws is handed to
  // `on_error(std::exception_ptr)` and the rest are still called. Results are dropped.
  template <class OnError>
  void InvokeEach(OnError&& on_error, Args... args) const {
    const auto snapshot = list_;
    if (!snapshot) return;
    for (const ListenerPtr& listener : *snapshot) {
      try {
        listener->Invoke(args...);
      } catch (...) {
        on_error(CaughtException());
      }
    }
  }
  // InvokeEach that logs each failure as an exception entry, `where` as its stack trace.
  void InvokeLogged(std::string_view where, Args... args) const {
    InvokeEach([where](const std::exception_ptr& error) { Log::Exception(ExceptionText(error), where); },
               args...);
  }

  Delegate& operator+=(const Delegate& other) {
    if (other.empty()) return *this;
    if (empty()) return *this = other;
    auto list = Copy();
    list->insert(list->end(), other.list_->begin(), other.list_->end());
    list_ = std::move(list);
    return *this;
  }
  Delegate& operator-=(const Delegate& other) {
    Remove(other);
    return *this;
  }
  friend Delegate operator+(Delegate a, const Delegate& b) { return a += b; }
  friend Delegate operator-(Delegate a, const Delegate& b) { return a -= b; }

  // The listeners in subscription order.
  std::vector<ListenerPtr> listeners() const { return list_ ? *list_ : std::vector<ListenerPtr>(); }

 private:
  class FunctionListener final : public Listener {
   public:
    explicit FunctionListener(Function function) : function_(function) {}
    R Invoke(Args... args) const override { return function_(args...); }
    bool Matches(const Listener& other) const override {
      auto* same = dynamic_cast<const FunctionListener*>(&other);
      return same && same->function_ == function_;
    }

   private:
    Function function_;
  };

  template <class T>
  class MethodListener final : public Listener {
   public:
    MethodListener(T* object, R (T::*method)(Args...)) : object_(object), method_(method) {}
    R Invoke(Args... args) const override { return (object_->*method_)(args...); }
    bool Matches(const Listener& other) const override {
      auto* same = dynamic_cast<const MethodListener*>(&other);
      return same && same->object_ == object_ && same->method_ == method_;
    }

   private:
    T* object_;
    R (T::*method_)(Args...);
  };

  template <class F>
  class CallableListener final : public Listener {
   public:
    explicit CallableListener(F callable) : callable_(std::move(callable)) {}
    R Invoke(Args... args) const override { return callable_(args...); }

   private:
    F callable_;
  };

  std::shared_ptr<std::vector<ListenerPtr>> Copy() const {
    return list_ ? std::make_shared<std::vector<ListenerPtr>>(*list_)
                 : std::make_shared<std::vector<ListenerPtr>>();
  }

  std::shared_ptr<const std::vector<ListenerPtr>> list_;
};

}  // namespace engine
