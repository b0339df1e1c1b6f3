// BodyEvent<Args...>: an ordered list of handlers for one event of a body. Each handler runs in
// subscription order over a snapshot of the list; one that throws is logged and the others still run.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace engine::fixedphysics {

template <class... Args>
class BodyEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns a token for Unsubscribe.
  int Subscribe(Handler handler) {
    handlers_.emplace_back(++last_token_, std::move(handler));
    return last_token_;
  }
  void Unsubscribe(int token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == token) {
        handlers_.erase(it);
        return;
      }
  }
  bool empty() const { return handlers_.empty(); }

  void Raise(const char* what, Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& entry : snapshot) {
      try {
        entry.second(args...);
      } catch (const std::exception& e) {
        Log::Exception(std::string("fixed physics ") + what + " handler: " + e.what());
      } catch (...) {
        Log::Exception(std::string("fixed physics ") + what + " handler threw");
      }
    }
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int last_token_ = 0;
};

}  // namespace engine::fixedphysics
