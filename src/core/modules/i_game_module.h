// IGameModule and IGameModuleManager: a game module of the run state and the registry that holds
// the modules by name (TablaClient implements it and publishes the running one).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tabla {

class IGameModuleManager;

class IGameModule {
 public:
  virtual ~IGameModule() = default;
  virtual const std::string& Name() const = 0;
  // True on success.
  virtual bool Initialize(IGameModuleManager* owner) = 0;
  virtual void OnRelease() = 0;
  virtual void OnUpdate(float deltaTime, float uncaleTime) = 0;
};

class IGameModuleManager {
 public:
  virtual ~IGameModuleManager() = default;
  // Refuses a taken name with an error log and false.
  virtual bool AddModule(std::shared_ptr<IGameModule> module) = 0;
  // OnRelease, then removal; nothing when absent.
  virtual void RemoveModule(const std::string& name) = 0;
  // OnRelease of every module in registry order, then an empty registry. An exception from one
  // OnRelease ends the pass and propagates; the registry then stays as it was.
  virtual void RemoveAllModules() = 0;
  virtual IGameModule* FindModule(const std::string& name) const = 0;
  virtual bool HasModule(const std::string& name) const = 0;
  virtual int ModuleCount() const = 0;
  // The modules in registry order (the order they were added), as a copy for one pass.
  virtual std::vector<std::shared_ptr<IGameModule>> Modules() const = 0;

  // The module when present and of type M, else null.
  template <class M>
  M* FindModule(const std::string& name) const {
    return dynamic_cast<M*>(FindModule(name));
  }

  // The registry of the running root (TablaClient.Instance), or null while there is none.
  static IGameModuleManager* Running() { return running_ ? running_() : nullptr; }

 protected:
  // Set by the root: how to find the running registry.
  static inline IGameModuleManager* (*running_)() = nullptr;
};

}  // namespace tabla
