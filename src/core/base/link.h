// Link<T>: the slot through which the host core reaches a part that lives in a higher layer (the asset
// package, the update flow, panels and dialogs, the connection facade, the SDK wrappers).
//
// T is a small interface whose virtual members have null defaults: what the core does while the part
// is absent. The higher layer implements T and the composition root installs the implementation;
// Get() gives it, or a default-constructed T while nothing is installed.
//
//   class TovenkitLink : public Link<TovenkitLink> { public: virtual int GetAPILevel() { return 0; } };
//   TovenkitLink::Install(std::make_shared<DevicePlugin>());
//   TovenkitLink::Get().GetAPILevel();
//
// Main thread only.
#pragma once

#include <memory>

namespace tabla {

template <class T>
class Link {
 public:
  virtual ~Link() = default;

  static T& Get() {
    if (T* installed = installed_.get()) return *installed;
    static T null_default;
    return null_default;
  }
  // An empty pointer goes back to the null default.
  static void Install(std::shared_ptr<T> implementation) { installed_ = std::move(implementation); }
  static bool IsInstalled() { return installed_ != nullptr; }

 private:
  static inline std::shared_ptr<T> installed_;
};

}  // namespace tabla
