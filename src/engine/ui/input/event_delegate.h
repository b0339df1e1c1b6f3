// EventDelegate: the toolkit's lists of callbacks (a button's onClick, a toggle's onChange...).
// An entry holds a callback and, to be removable by value, its target and method name. Execute
// runs every entry over a snapshot, each one isolated, and drops one-shot entries after they ran.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class EventDelegate {
 public:
  using Callback = std::function<void()>;
  using List = std::vector<std::shared_ptr<EventDelegate>>;

  EventDelegate(Callback callback, const void* target = nullptr, std::string method = {})
      : callback(std::move(callback)), target(target), methodName(std::move(method)) {}

  Callback callback;
  const void* target;
  std::string methodName;
  bool oneShot = false;

  bool isValid() const { return static_cast<bool>(callback); }
  void Execute() const {
    if (callback) callback();
  }

  // Appends an entry (an entry of the same target and method is not added twice); returns it.
  static std::shared_ptr<EventDelegate> Add(List& list, Callback callback, const void* target = nullptr,
                                            std::string method = {}, bool oneShot = false);
  static std::shared_ptr<EventDelegate> Add(List& list, std::shared_ptr<EventDelegate> entry);
  // Replaces the list by one entry.
  static void Set(List& list, Callback callback);
  // Removes the entries of that target and method; false when there was none.
  static bool Remove(List& list, const void* target, const std::string& method);
  static bool Remove(List& list, const std::shared_ptr<EventDelegate>& entry);
  static void Execute(List& list);
  static bool IsValid(const List& list);
};

}  // namespace engine::ui
