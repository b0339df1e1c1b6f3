/*
 * Matches sign-in and credential requests with completions that may come from another thread. One
 * mutex guards both callback slots and the action queue. A request fills its slot, the matching
 * completion empties it and runs the callback, and a default callback goes on through Enqueue to
 * Update, which raises the component's delegates. AppleToolkit passes its own callback, so that
 * path skips the queue.
 */
#include "platform/services/apple.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "platform/native/native_utils.h"

namespace tabla {
namespace {

struct Pending {
  std::mutex mu;
  Apple::Callback login, credential;
  std::vector<std::function<void()>> queue;
};

Pending& P() {
  static Pending pending;
  return pending;
}

engine::Handle<Apple>& InstanceHandle() {
  static engine::Handle<Apple> handle;
  return handle;
}

}  // namespace

std::string UserInfo::ToJson() const {
  nlohmann::ordered_json j;
  j["userId"] = userId;
  j["email"] = email;
  j["displayName"] = displayName;
  j["idToken"] = idToken;
  j["error"] = error;
  j["userDetectionStatus"] = static_cast<int>(userDetectionStatus);
  return j.dump();
}

Apple* Apple::Instance() {
  if (Apple* a = InstanceHandle().get()) return a;
  engine::World& world = engine::World::Require();
  engine::GameObject* object = engine::GameObject::Find("Apple");
  if (!object) object = world.CreateGameObject("Apple");
  Apple* apple = object->GetComponent<Apple>();
  if (!apple) apple = object->AddComponent<Apple>();
  InstanceHandle() = engine::Handle<Apple>(apple);
  return apple;
}

void Apple::Login(Callback callback) {
  Pending& p = P();
  std::lock_guard lock(p.mu);
  if (p.login) throw std::logic_error("Login called while another login is in progress");
  if (!callback) {
    // The lambda holds a handle, not a raw pointer, and checks it both when the completion arrives
    // and when the queued action runs, because the component may be destroyed in either interval.
    engine::Handle<Apple> self(this);
    callback = [self](const CallbackArgs& args) {
      if (Apple* a = self.get())
        a->Enqueue([self, args] {
          if (Apple* b = self.get()) (args.error.empty() ? b->onLogin : b->onError).InvokeLogged("in an Apple sign-in listener", args);
        });
    };
  }
  p.login = std::move(callback);
}

void Apple::GetCredentialState(const std::string& userID, Callback callback) {
  (void)userID;
  Pending& p = P();
  std::lock_guard lock(p.mu);
  if (p.credential) throw std::logic_error("Credential state fetch called while another request is in progress");
  if (!callback) {
    engine::Handle<Apple> self(this);
    callback = [self](const CallbackArgs& args) {
      if (Apple* a = self.get())
        a->Enqueue([self, args] {
          if (Apple* b = self.get())
            (args.error.empty() ? b->onCredentialState : b->onError).InvokeLogged("in an Apple sign-in listener", args);
        });
    };
  }
  p.credential = std::move(callback);
}

void Apple::LoginCompleted(int result, const UserInfo& info) {
  Callback callback;
  {
    std::lock_guard lock(P().mu);
    // Taken out under the lock but called after its release: the default callback locks the same
    // non-recursive mutex in Enqueue, and a callback may start a new login.
    callback = std::move(P().login);
    // A moved-from std::function has an unspecified state, so the slot is emptied explicitly;
    // Login tests it to tell whether a request is pending.
    P().login = nullptr;
  }
  if (!callback) return;
  CallbackArgs args;
  args.userInfo = info;
  // Zero means success and leaves args.error empty even if info.error holds text. A result of 1
  // with an empty info.error yields the fixed message, so the default callback picks onError.
  if (result != 0) args.error = info.error.empty() ? "Sign in with Apple failed" : info.error;
  callback(args);
}

void Apple::CredentialStateChanged(UserCredentialState state) {
  Callback callback;
  {
    std::lock_guard lock(P().mu);
    callback = std::move(P().credential);
    P().credential = nullptr;
  }
  if (!callback) return;
  CallbackArgs args;
  args.credentialState = state;
  callback(args);
}

void Apple::Enqueue(std::function<void()> action) {
  std::lock_guard lock(P().mu);
  P().queue.push_back(std::move(action));
}

void Apple::Update() {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(P().mu);
    // Swapping keeps the lock short and lets an action call Enqueue without deadlock; what it adds
    // waits for the next Update.
    actions.swap(P().queue);
  }
  for (auto& action : actions) action();
}

void Apple::OnDestroy() {
  // A second Apple component being destroyed must not drop the handle to the cached one.
  if (InstanceHandle().get() == this) InstanceHandle() = nullptr;
}

void Apple::RegisterType() {
  engine::TypeRegistry::AddComponent<Apple>();
}

void Apple::Reset() {
  std::lock_guard lock(P().mu);
  P().login = nullptr;
  P().credential = nullptr;
  P().queue.clear();
  InstanceHandle() = nullptr;
}

AppleToolkit& AppleToolkit::Instance() {
  static AppleToolkit toolkit;
  return toolkit;
}

void AppleToolkit::ToLogin() {
  Apple::Instance()->Login(&AppleToolkit::OnLogin);
}

void AppleToolkit::OnLogin(const CallbackArgs& args) {
  Logger::Infor("Sign in with Apple login has completed.");
  NativeEventArgs event;
  event.emplace_back("Method", std::string("OnAppleLogin"));
  event.emplace_back("info", args.userInfo.ToJson());
  NativeUtils::CallBackToLua(std::optional(event));
}

}  // namespace tabla
