// Singleton<T>: a plain object made on first use of Instance(). Destroy() only clears the
// registration; holders of the old instance keep it.
#pragma once

#include <memory>

namespace tabla {

template <class T>
class Singleton {
 public:
  static T* Instance() {
    Create();
    return instance_.get();
  }
  static std::shared_ptr<T> Shared() {
    Create();
    return instance_;
  }
  static bool IsValid() { return instance_ != nullptr; }
  static void Create() {
    if (!instance_) instance_ = std::make_shared<T>();
  }
  static void Destroy() { instance_.reset(); }

 private:
  static inline std::shared_ptr<T> instance_;
};

}  // namespace tabla
