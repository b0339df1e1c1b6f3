// The SDK wrappers started by the root: crash report (BuglyToolkit), attribution (AdjustToolKit), app
// platform (FirebaseUtils) and social network (FBToolKit). No vendor SDK runs on this host: each
// wrapper records the calls it gets ("BuglyToolkit.OnInit", "FBToolKit.OnApplicationPause(True)",
// "FBToolKit.FacebookActivateApp") in SDKCallRecord and logs them.
#pragma once

#include <string>
#include <vector>

#include "core/links/platform_links.h"

namespace tabla {

// The calls the wrappers got, in order.
class SDKCallRecord {
 public:
  static void Add(std::string call);
  static const std::vector<std::string>& Calls();
  static void Clear();
};

// SDKBehaviour<T>: the wrappers' singleton base; T is the wrapper itself.
template <class T>
class SDKBehaviour : public ISDKBehaviour {
 public:
  static T* Instance() {
    static T instance;
    return &instance;
  }
  int callbackOrder() const { return callbackOrder_; }

  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationPause(bool isPause) override;

 protected:
  static void Record(const std::string& call) { SDKCallRecord::Add(std::string(T::kName) + "." + call); }

 private:
  int callbackOrder_ = 0;
};

class BuglyToolkit final : public SDKBehaviour<BuglyToolkit> {
 public:
  static constexpr const char* kName = "BuglyToolkit";
  void OnInit() override { Record("OnInit"); }
};

class AdjustToolKit final : public SDKBehaviour<AdjustToolKit> {
 public:
  static constexpr const char* kName = "AdjustToolKit";
  void OnInit() override { Record("OnInit"); }
};

class FirebaseUtils final : public SDKBehaviour<FirebaseUtils> {
 public:
  static constexpr const char* kName = "FirebaseUtils";
  void OnInit() override { Record("OnInit"); }
};

class FBToolKit final : public SDKBehaviour<FBToolKit> {
 public:
  static constexpr const char* kName = "FBToolKit";
  void OnInit() override { Record("OnInit"); }
  static void FacebookActivateApp() { Record("FacebookActivateApp"); }
};

}  // namespace tabla

#include "core/base/number_text.h"

namespace tabla {
template <class T>
void SDKBehaviour<T>::OnApplicationPause(bool isPause) {
  Record("OnApplicationPause(" + BoolText(isPause) + ")");
}
}  // namespace tabla
