// SDKForAndroid: the SDK object of the app's Java side. At creation it keeps the class handle of
// com.nimbrel.tovenkit.MainActivity and the object its getSDkObj() gives (possibly none).
//
// Requests (InitSDK, Login, Logout, Pay, SubmitExtendData, CreateFloatButton, DestoryFloatButton,
// ExitGame) take a JSON object of texts: with no Java object they warn and stop (InitSDK -1); a text
// that is not such an object throws before any Java call; "_runOnUiThread":"true" (exactly) posts the
// call to the UI thread and returns at once (InitSDK 0); otherwise the Java method gets the same text.
// Other static classes are opened per call. Java exceptions reach the caller. The native module is
// looked up at each use.
#pragma once

#include <optional>

#include "engine/java/bridge.h"
#include "platform/sdk_base.h"

namespace tabla {

class SDKForAndroid final : public SDKBase {
 public:
  SDKForAndroid();

  int InitSDK(const std::string& jsonData) override;
  void Login(const std::string& jsonData) override;
  void Logout(const std::string& jsonData) override;
  void Pay(const std::string& jsonData) override;
  void SubmitExtendData(const std::string& jsonData) override;
  void CreateFloatButton(const std::string& jsonData) override;
  void DestoryFloatButton(const std::string& jsonData) override;
  void ExitGame(const std::string& jsonData);
  void ShareBySystem(const std::string& jsonData) override;
  void ShareToApp(const std::string& jsonData) override;
  void GotoScorePage(const std::string& appId) override;
  void GetProductDetail(const std::string& productNos) override;
  std::string GetSystemLanguage() override;
  void Contact(const std::string& jsonData) override;
  bool IsInstalled(const std::string& packageName) override;
  void SetDeviceModel(const std::string& deviceModel) override;
  bool StartVibrator(const std::vector<std::int64_t>& timings, const std::vector<std::int32_t>& amplitudes,
                     std::int32_t repeat) override;
  bool StartVibratorOnce(std::int64_t milliseconds, std::int32_t amplitude) override;
  void StopVibrate() override;

  bool has_java_object() const { return !javaObj.is_null(); }

 private:
  int Request(const char* name, const char* method, const std::string& jsonData, bool returns_int);
  engine::java::Value StringArray(const std::vector<std::string>& texts);

  std::optional<engine::java::ClassHandle> javaClass;
  engine::java::Value javaObj = engine::java::Value::Null();
};

// Off Android the base; Login starts the LINE sign-in of the device plugin.
class SDKForIOS final : public SDKBase {
 public:
  void Login(const std::string& jsonData) override;
};

}  // namespace tabla
