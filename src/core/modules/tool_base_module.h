// ToolBaseModule: base of the event-routing modules. It keeps, per event name, the script event ids
// that listen to it (in registration order) and dispatches a callback once per id.
//
// Registrations and removals asked for while a dispatch runs wait until the outermost dispatch of
// this module ends (dispatches nest: a depth count, not a flag), and are then applied removals first,
// registrations second, with the same warnings as when asked for directly. A listener that throws is
// logged as an exception entry ("ToolBaseModule.Execute") and the dispatch goes on: every other
// listener and every other id is still called, once.
//
// Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/base/corvana_delegates.h"
#include "core/modules/i_game_module.h"

namespace tabla {

class ToolBaseModule : public IGameModule {
 public:
  const std::string& Name() const override;
  bool Initialize(IGameModuleManager*) override { return true; }
  void OnRelease() override {}
  void OnUpdate(float, float) override {}

  void RegisterOperationType(const std::string& type, const std::string& id);
  void RemoveOperationType(const std::string& type, const std::string& id);

  void Execute(const CorvanaDelegates::NullDelegate& callback, const std::string& type);
  void Execute(const CorvanaDelegates::FloatDelegate& callback, const std::string& type, float arg);
  void Execute(const CorvanaDelegates::StringDelegate& callback, const std::string& type,
               const std::string& arg);
  void Execute(const CorvanaDelegates::ObjectDelegate& callback, const std::string& type,
               const ScriptValue& arg);

  // Applies the pending changes; does nothing while a dispatch runs (the outermost one applies them).
  void ClearOperation();

  bool isExecute() const { return depth_ > 0; }
  // The ids registered for `type`, in order (empty when none).
  const std::vector<std::string>& RegisteredIds(const std::string& type) const;

 protected:
  // Runs after ClearOperation has applied pending changes.
  virtual void OnOperationsApplied() {}

 private:
  // Insertion-ordered, so that pending changes apply in the order they were asked for.
  using PendingList = std::vector<std::pair<std::string, std::vector<std::string>>>;

  template <class Invoke>
  void Dispatch(const std::string& type, bool has_listeners, const Invoke& invoke);
  void EndDispatch();
  static bool AddPending(PendingList& list, const std::string& type, const std::string& id);

  std::unordered_map<std::string, std::vector<std::string>> registerTypeMap_;
  PendingList tempRegisterMap_;
  PendingList tempDelMap_;
  int depth_ = 0;
};

}  // namespace tabla
