/*
 * Maps each event name to its ids and counts the dispatches in progress. At depth 0 registering
 * and removing edit the map directly; above 0 they fill two pending lists. The dispatch that
 * brings the depth back to 0 calls ClearOperation, which replays those lists through the same two
 * methods and then runs the subclass hook. The Execute overloads differ only in payload and share
 * Dispatch.
 */
#include "core/modules/tool_base_module.h"

#include <algorithm>

#include "core/base/logger.h"

namespace tabla {

namespace {
constexpr std::string_view kDispatchWhere = "ToolBaseModule.Execute";
}  // namespace

const std::string& ToolBaseModule::Name() const {
  static const std::string empty;
  return empty;
}

// Queues each pair once and returns false for a repeat. A type keeps the place of its first
// request, so requests for A, B and A again apply as both of A's ids, then B's.
bool ToolBaseModule::AddPending(PendingList& list, const std::string& type, const std::string& id) {
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == type; });
  if (it == list.end()) {
    list.emplace_back(type, std::vector<std::string>{id});
    return true;
  }
  if (std::find(it->second.begin(), it->second.end(), id) != it->second.end()) return false;
  it->second.push_back(id);
  return true;
}

void ToolBaseModule::RegisterOperationType(const std::string& type, const std::string& id) {
  if (isExecute()) {
    AddPending(tempRegisterMap_, type, id);
    return;
  }
  // Creates the list for a new type. It cannot stay empty, because a new list holds no duplicate
  // and the id is pushed below.
  auto& ids = registerTypeMap_[type];
  if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
    Logger::Warning("[TovenkitMoudle.RegisterOperationType]  the type(" + type + ") repreat the id(" + id +
                    ")!");
    return;
  }
  ids.push_back(id);
}

void ToolBaseModule::RemoveOperationType(const std::string& type, const std::string& id) {
  if (isExecute()) {
    AddPending(tempDelMap_, type, id);
    return;
  }
  auto it = registerTypeMap_.find(type);
  // The default iterator is only a placeholder; the test below checks for a missing type first and
  // so never compares it.
  auto found = it == registerTypeMap_.end() ? std::vector<std::string>::iterator()
                                            : std::find(it->second.begin(), it->second.end(), id);
  if (it == registerTypeMap_.end() || found == it->second.end()) {
    Logger::Warning("[TovenkitMoudle.RemoveOperationType] can not found the type(" + type + ") or the id(" +
                    id + ")!");
    return;
  }
  it->second.erase(found);
  // Keeps the rule that a type in the map has at least one id.
  if (it->second.empty()) registerTypeMap_.erase(it);
}

// The reference may point into the map, so do not hold it across a registration or removal.
const std::vector<std::string>& ToolBaseModule::RegisteredIds(const std::string& type) const {
  static const std::vector<std::string> none;
  auto it = registerTypeMap_.find(type);
  return it == registerTypeMap_.end() ? none : it->second;
}

template <class Invoke>
void ToolBaseModule::Dispatch(const std::string& type, bool has_listeners, const Invoke& invoke) {
  if (!has_listeners) return;
  auto it = registerTypeMap_.find(type);
  if (it == registerTypeMap_.end()) return;
  // The registry does not change while depth_ > 0, so the list stays valid during the loop.
  const std::vector<std::string>& ids = it->second;
  const size_t count = ids.size();
  // Raised before the first call, so that changes asked for by a listener are queued instead of
  // altering the list being indexed.
  ++depth_;
  // The callable must not let an exception out, because EndDispatch has to run to lower the depth
  // again.
  for (size_t i = 0; i < count; ++i) invoke(ids[i]);
  EndDispatch();
}

void ToolBaseModule::EndDispatch() {
  // With one dispatch nested in another the depth goes 1, 2, 1, 0, and only the last step applies
  // the changes.
  if (--depth_ == 0) ClearOperation();
}

void ToolBaseModule::Execute(const CorvanaDelegates::NullDelegate& callback, const std::string& type) {
  Dispatch(type, !callback.empty(),
           [&](const std::string& id) { callback.InvokeLogged(kDispatchWhere, id); });
}

void ToolBaseModule::Execute(const CorvanaDelegates::FloatDelegate& callback, const std::string& type,
                             float arg) {
  Dispatch(type, !callback.empty(),
           [&](const std::string& id) { callback.InvokeLogged(kDispatchWhere, id, arg); });
}

void ToolBaseModule::Execute(const CorvanaDelegates::StringDelegate& callback, const std::string& type,
                             const std::string& arg) {
  Dispatch(type, !callback.empty(),
           [&](const std::string& id) { callback.InvokeLogged(kDispatchWhere, id, arg); });
}

void ToolBaseModule::Execute(const CorvanaDelegates::ObjectDelegate& callback, const std::string& type,
                             const ScriptValue& arg) {
  Dispatch(type, !callback.empty(),
           [&](const std::string& id) { callback.InvokeLogged(kDispatchWhere, id, arg); });
}

void ToolBaseModule::ClearOperation() {
  if (isExecute()) return;
  PendingList removals;
  // Swapping into a local empties the member before the replay, and at depth 0 the calls below
  // edit the map rather than queue again.
  removals.swap(tempDelMap_);
  // With removals first, an id both removed and registered during one dispatch ends up registered,
  // whichever was asked for first; if it was there before, it moves to the end of its list.
  for (const auto& [type, ids] : removals)
    for (const auto& id : ids) RemoveOperationType(type, id);
  PendingList registrations;
  registrations.swap(tempRegisterMap_);
  for (const auto& [type, ids] : registrations)
    for (const auto& id : ids) RegisterOperationType(type, id);
  // Runs after each outermost dispatch, even when nothing was pending, so overrides should stay
  // cheap.
  OnOperationsApplied();
}

}  // namespace tabla
