// SDKMgr: the component on the scene object "SDKMgr" that receives the Java side's messages and the
// scripts' registrations of native events, and hands events to the native module.
//
// Instance() gives the registered component or makes a new object "SDKMgr" (not kept across scene
// loads; the next Instance after its scene goes makes a new one). The native module is looked up
// by name at each use, so nothing outlives the module registry. Messages the Java side sends before
// the object exists have no receiver and are lost.
//
// As message targets (the Java side): "AndroidNotifyHandle" takes a JSON object and "Save2PlayerPrefs"
// a JSON object of texts; a text that is neither delivers nothing and logs one warning naming the
// target and the parse error, never the text. Log lines show the values of the secret keys as "***".
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Texture2D;
}

namespace tabla {

class NativeModule;

class SDKMgr final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("SDKMgr")

  static SDKMgr* Instance();
  // The registered component, or null (no object is made).
  static SDKMgr* Current();

  void RegisterOperateType(const std::string& type, const std::string& id);
  void RemoveOperateType(const std::string& type, const std::string& id);
  // Throws what the native module throws (a text that is not a JSON object, a script error).
  void AndroidNotifyHandle(const std::string& jsonStr);
  // AndroidNotifyHandle for a text the host wrote itself, whose "Method" is `method`: the same
  // delivery without reading the text again.
  void NotifyWritten(const std::string& method, const std::string& jsonStr);
  void Save2PlayerPrefs(const std::string& jsonStr);
  void TextureNotifyHandle(const std::string& isSuc, engine::Texture2D* tex);
  void didReceiveConversionData(const std::string& conversionData);
  void didReceiveConversionDataWithError(const std::string& error);
  void onAppOpenAttribution(const std::string& validateResult);
  void onAppOpenAttributionFailure(const std::string& error);
  void SetDebugLevel(const std::string& level) { (void)level; }

  // The native module of the running root, or null.
  static NativeModule* FindNativeModule();

  static void RegisterType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnNotifyMessage(const std::string& jsonStr);
};

}  // namespace tabla
