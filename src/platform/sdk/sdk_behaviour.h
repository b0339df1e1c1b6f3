// SDKBehaviour<T>: the SDK wrappers' base, a plain lazy singleton (T's default constructor) with
// empty pause and destroy hooks and a callbackOrder that nothing assigns (it reads 0).
#pragma once

#include "core/links/platform_links.h"

namespace tabla {

class IOrderCallback {
 public:
  virtual ~IOrderCallback() = default;
  virtual int callbackOrder() const = 0;
};

template <class T>
class SDKBehaviour : public ISDKBehaviour, public IOrderCallback {
 public:
  static T* Instance() {
    static T instance;
    return &instance;
  }
  void OnDestroy() override {}
  void OnApplicationPause(bool isPause) override { (void)isPause; }
  int callbackOrder() const override { return callbackOrder_; }

 private:
  int callbackOrder_ = 0;
};

}  // namespace tabla
