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
// A listener on a delegate that the implementation hands out (a member returning a pointer, null
// while the part is absent) is kept with Follow(): it moves along when another implementation is
// installed, whatever the order of installation and subscription, and leaves when its
// LinkSubscription goes.
//
//   LinkSubscription s = VersionManagerLink::Follow(&VersionManagerLink::InitCallBack, listener);
//
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "engine/base/delegate.h"

namespace tabla {

// Ends a Follow() when destroyed or reset; movable.
class LinkSubscription {
 public:
  LinkSubscription() = default;
  explicit LinkSubscription(std::function<void()> end) : end_(std::move(end)) {}
  LinkSubscription(LinkSubscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
  LinkSubscription& operator=(LinkSubscription&& other) noexcept {
    if (this != &other) {
      reset();
      end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
  }
  ~LinkSubscription() { reset(); }
  void reset() {
    if (auto end = std::exchange(end_, nullptr)) end();
  }

 private:
  std::function<void()> end_;
};

template <class T>
class Link {
 public:
  virtual ~Link() = default;

  static T& Get() {
    if (T* installed = installed_.get()) return *installed;
    return NullDefault();
  }
  // An empty pointer goes back to the null default. Followers leave the old part and join the new.
  static void Install(std::shared_ptr<T> implementation) {
    for (auto& [id, follower] : followers_) follower.leave(Get());
    installed_ = std::move(implementation);
    for (auto& [id, follower] : followers_) follower.join(Get());
  }
  static bool IsInstalled() { return installed_ != nullptr; }

  template <class Sig>
  static LinkSubscription Follow(engine::Delegate<Sig>* (T::*source)(),
                                 typename engine::Delegate<Sig>::ListenerPtr listener) {
    Follower follower{[source, listener](T& part) {
                        if (auto* d = (part.*source)()) d->Add(listener);
                      },
                      [source, listener](T& part) {
                        if (auto* d = (part.*source)()) d->Remove(listener);
                      }};
    follower.join(Get());
    const int id = next_id_++;
    followers_.emplace(id, std::move(follower));
    return LinkSubscription([id] {
      auto it = followers_.find(id);
      if (it == followers_.end()) return;
      it->second.leave(Get());
      followers_.erase(it);
    });
  }

 private:
  struct Follower {
    std::function<void(T&)> join;
    std::function<void(T&)> leave;
  };

  static T& NullDefault() {
    static T null_default;
    return null_default;
  }

  static inline std::shared_ptr<T> installed_;
  static inline std::map<int, Follower> followers_;
  static inline int next_id_ = 1;
};

}  // namespace tabla
