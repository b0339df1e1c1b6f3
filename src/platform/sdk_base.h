// SDKBase: the platform SDK object's base, with neutral defaults: InitSDK -1, GetSystemLanguage "",
// IsInstalled true, both vibrator starts false, the others nothing. SDKForAndroid (Android) and
// SDKForIOS derive from it; off Android the facade uses the base itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tabla {

// The virtual interface through which the facade reaches the platform object. Every operation has
// a body, so a platform class overrides just what it supports and callers need no platform check.
class SDKBase {
 public:
  // Virtual because the facade owns a derived object through a unique_ptr to this type.
  virtual ~SDKBase() = default;
  virtual void SetDebugLevel(int level) { (void)level; }
  // The Android class also returns -1 when it has no Java object, so callers see the same code in
  // both cases.
  virtual int InitSDK(const std::string& jsonData) {
    (void)jsonData;
    return -1;
  }
  virtual void Login(const std::string& jsonData) { (void)jsonData; }
  virtual void Logout(const std::string& jsonData) { (void)jsonData; }
  virtual void Pay(const std::string& jsonData) { (void)jsonData; }
  virtual void SubmitExtendData(const std::string& jsonData) { (void)jsonData; }
  virtual void CreateFloatButton(const std::string& jsonData) { (void)jsonData; }
  virtual void DestoryFloatButton(const std::string& jsonData) { (void)jsonData; }
  // SDKForAndroid does not override Share, CustomShare or SetDebugLevel, so these do nothing there
  // too.
  virtual void Share(const std::string& jsonData) { (void)jsonData; }
  virtual void ShareBySystem(const std::string& jsonData) { (void)jsonData; }
  virtual void ShareToApp(const std::string& jsonData) { (void)jsonData; }
  virtual void CustomShare(const std::string& text) { (void)text; }
  virtual void GotoScorePage(const std::string& appId) { (void)appId; }
  virtual void GetProductDetail(const std::string& productNos) { (void)productNos; }
  virtual std::string GetSystemLanguage() { return {}; }
  virtual void Contact(const std::string& jsonData) { (void)jsonData; }
  virtual bool IsInstalled(const std::string& packageName) {
    (void)packageName;
    return true;
  }
  virtual void SetDeviceModel(const std::string& deviceModel) { (void)deviceModel; }
  // False is the answer of this base; the Android override returns true on each of its paths, with
  // or without a Java object.
  virtual bool StartVibrator(const std::vector<std::int64_t>& timings,
                             const std::vector<std::int32_t>& amplitudes, std::int32_t repeat) {
    (void)timings, (void)amplitudes, (void)repeat;
    return false;
  }
  virtual bool StartVibratorOnce(std::int64_t milliseconds, std::int32_t amplitude) {
    (void)milliseconds, (void)amplitude;
    return false;
  }
  virtual void StopVibrate() {}
};

}  // namespace tabla
