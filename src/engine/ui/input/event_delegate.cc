/*
 * Manages lists of shared callback entries. Add and Remove identify an entry either by target and
 * method name or by its pointer, and Execute works on a copy so that callbacks may edit the list
 * while it runs.
 */
#include "engine/ui/input/event_delegate.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine::ui {

std::shared_ptr<EventDelegate> EventDelegate::Add(List& list, Callback callback, const void* target,
                                                  std::string method, bool oneShot) {
  // Anonymous callbacks are never matched. On a match the existing entry is returned, and the new
  // callback and oneShot are dropped.
  if (target && !method.empty()) {
    for (auto& e : list)
      if (e->target == target && e->methodName == method) return e;
  }
  auto entry = std::make_shared<EventDelegate>(std::move(callback), target, std::move(method));
  entry->oneShot = oneShot;
  list.push_back(entry);
  return entry;
}

std::shared_ptr<EventDelegate> EventDelegate::Add(List& list, std::shared_ptr<EventDelegate> entry) {
  // A null entry is not added, and the same pointer is kept once.
  if (entry && std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
  return entry;
}

void EventDelegate::Set(List& list, Callback callback) {
  list.clear();
  Add(list, std::move(callback));
}

bool EventDelegate::Remove(List& list, const void* target, const std::string& method) {
  auto before = list.size();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](auto& e) { return e->target == target && e->methodName == method; }),
             list.end());
  return list.size() != before;
}

bool EventDelegate::Remove(List& list, const std::shared_ptr<EventDelegate>& entry) {
  auto it = std::find(list.begin(), list.end(), entry);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

void EventDelegate::Execute(List& list) {
  // The copy shares ownership, so an entry removed by an earlier callback still runs this time;
  // one added meanwhile waits for the next Execute.
  List snapshot = list;
  for (auto& e : snapshot) {
    try {
      e->Execute();
    } catch (const std::exception& ex) {
      Log::Exception(ex.what(), "in an event delegate");
    }
    // Outside the try block, so a one-shot entry goes even when its callback threw.
    if (e->oneShot) Remove(list, e);
  }
}

bool EventDelegate::IsValid(const List& list) {
  for (auto& e : list)
    if (e->isValid()) return true;
  return false;
}

}  // namespace engine::ui
