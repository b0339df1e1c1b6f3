// ResourceManager: built-in resources and self-described bundles. Here only the members the host
// core calls: the per-frame Update (nothing to do yet) and the script notification InitCallBack.
#pragma once

#include "core/base/corvana_delegates.h"
#include "core/base/singleton.h"

namespace tabla {

class ResourceManager : public Singleton<ResourceManager> {
 public:
  static inline CorvanaDelegates::ObjectDelegate InitCallBack;

  void Update() {}
};

}  // namespace tabla
