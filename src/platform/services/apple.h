// Sign-in with Apple, as the Android build has it: no support, and a login or credential request
// that stays pending for ever (nothing on Android completes it), so that a second one throws
// ("Login called while another login is in progress", "Credential state fetch called while another
// request is in progress").
//
// Apple is the component on the scene object "Apple" (found or made by Instance). Its completion
// entry points may be called on any thread: they call the pending request's callback and clear it.
// The component's own callbacks, used when a request is made without one, only queue the result;
// the component drains the queue on the main thread every frame into onError (a result with an
// error), onLogin or onCredentialState. AppleToolkit.Login registers AppleToolkit.OnLogin, which
// raises "OnAppleLogin" with "info" = the user info as JSON.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/scene/component.h"

namespace tabla {

enum class UserCredentialState { Revoked = 0, Authorized = 1, NotFound = 2 };
enum class UserDetectionStatus { LikelyReal = 0, Unknown = 1, Unsupported = 2 };

struct UserInfo {
  std::string userId, email, displayName, idToken, error;
  UserDetectionStatus userDetectionStatus = UserDetectionStatus::Unsupported;
  std::string ToJson() const;
};

struct CallbackArgs {
  UserCredentialState credentialState = UserCredentialState::NotFound;
  UserInfo userInfo;
  std::string error;
};

class Apple final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Apple")
  using Callback = std::function<void(const CallbackArgs&)>;

  static Apple* Instance();
  static bool IsSupportSignIn() { return false; }

  engine::Delegate<void(const CallbackArgs&)> onLogin, onCredentialState, onError;

  // Throw std::logic_error while one of the same kind is pending.
  void Login(Callback callback = nullptr);
  void GetCredentialState(const std::string& userID, Callback callback = nullptr);

  // The platform's completions; any thread.
  static void LoginCompleted(int result, const UserInfo& info);
  static void CredentialStateChanged(UserCredentialState state);

  static void RegisterType();
  // Tests: nothing pending, nothing queued.
  static void Reset();

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Enqueue(std::function<void()> action);
};

class AppleToolkit {
 public:
  static AppleToolkit& Instance();
  static bool IsSupportSignIn() { return false; }
  static void Login() { Instance().ToLogin(); }
  void ToLogin();
  static void OnLogin(const CallbackArgs& args);
};

}  // namespace tabla
