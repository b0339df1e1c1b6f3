// Tovenkit: the device plugin's component on the scene object "Tovenkit" (made on first use of
// Instance, not kept across scene loads; a second one destroys its own object). On Android it keeps
// the class handle of com.nimbrel.tovenkit.TovenkitCtr, through which most operations make one
// static call; off Android they do nothing (WasLaunchedFromNotification false, GetCountryCode and
// GetLanguageCode null, GetAPILevel 0, FixAndroidOCrash false). Java exceptions reach the caller.
//
// Messages of the Java side: OnPickImage and OnCameraFinished (a file path, or "Cancelled"),
// OnPickContactFinished (a JSON object of texts), OnDialogPress, OnRatePress, OnDownloadChange,
// OnIOSContact. Their events go to the scripts as native events.
//
// Image saves (SaveImage, SaveScreenshot, SaveCameraScreenshot, ScreenShotCameraSaveImage) write
// PNG for the type "png" and JPEG otherwise, to persistent/album/name on Android (the folder made)
// and persistent/name elsewhere; a file or album name that is absolute or holds ".." is refused. A
// failed write raises "ImageSaveError" with the reason; the completion ("OnScreenShot" or
// "OnImageSave", after 0.5 s of real time on Android) carries "res", whether the file was written.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/delegate.h"
#include "engine/base/rect.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace engine {
class Camera;
class Texture2D;
class RenderTexture;
}  // namespace engine

namespace tabla {

class Tovenkit final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("Tovenkit")

  enum class ImageType { IMAGE = 0, SCREENSHOT = 1 };
  enum class SaveStatus { NOTSAVED = 0, SAVED = 1, DENIED = 2, TIMEOUT = 3 };

  using TextCallback = engine::Delegate<void(const std::string&)>;
  static inline TextCallback OnDownload;

  static Tovenkit* Instance();
  static Tovenkit* Current();

  static void AddImageToGalleryV2(const std::string& imagePath, const std::string& galleryFolderName);
  static void PickImage(const std::string& json);
  static void TakeCameraShot(const std::string& json);
  static void PickContact();
  static void SendEmail(const std::string& subject, const std::string& body,
                        const std::string& pathToImageAttachment, const std::string& to,
                        const std::string& cc, const std::string& bcc);
  static void ShowConfirm(const std::string& title, const std::string& message,
                          const std::string& positiveBtnText, const std::string& negativeBtnText);
  static void ShowAlert(const std::string& title, const std::string& message, const std::string& btnText);
  static void RateApp(const std::string& title, const std::string& message,
                      const std::string& positiveBtnText, const std::string& neutralBtnText,
                      const std::string& negativeBtnText);
  static void ScheduleLocalNotification(const std::string& title, const std::string& message, int id,
                                        int delayInMinutes, const std::string& sound, bool vibrate,
                                        const std::string& smallIcon, const std::string& largeIcon);
  static void ClearLocalNotification(int id);
  static void ClearAllLocalNotifications();
  static bool WasLaunchedFromNotification();
  static std::optional<std::string> GetCountryCode();
  static std::optional<std::string> GetLanguageCode();
  static bool FixAndroidOCrash();
  static void GameInfoInit(const std::string& userid, const std::string& username, const std::string& channel,
                           const std::string& userType, const std::string& version);
  static bool StartLocation();
  static float GetLongitude();
  static float GetLatitude();
  static void StopLocation();
  static void LoadUrl(const std::string& url, int top, int left, int bottom, int right);
  static void OpenURL(const std::string& url);
  // x, y, width, height.
  static std::vector<float> GetSafeArea();
  // Null for "Cancelled", a missing file or one that does not decode (the last two with a warning).
  static std::shared_ptr<engine::Texture2D> LoadImageFromFile(const std::string& path);
  static void WinExecuteImage(const std::string& filename) { (void)filename; }

  void DownloadApp(const std::string& url, const std::string& savePath);
  void InstallApk(const std::string& apkPath);
  int GetAPILevel();
  void LineLogin();
  void LineLogout();

  static void SaveImage(engine::Texture2D* texture, const std::string& fileName, const std::string& fileType);
  static void SaveScreenshot(const std::string& fileName, const std::string& albumName,
                             const std::string& fileType, const engine::Rect& screenArea);
  static void SaveCameraScreenshot(engine::Camera* camera, const std::string& fileName,
                                   const std::string& albumName, const std::string& fileType,
                                   const engine::Rect& screenArea);
  static void CreateScreenShotCamera();
  static void ScreenShotCameraSaveImage(const std::string& fileName, const std::string& albumName,
                                        const std::string& fileType, const engine::Rect& screenArea);

  // Message targets.
  void OnPickImage(const std::string& path);
  void OnCameraFinished(const std::string& path);
  void OnPickContactFinished(const std::string& data);
  void OnDialogPress(const std::string& result);
  void OnRatePress(const std::string& result);
  void OnDownloadChange(const std::string& progress);
  static void OnIOSContact(const std::string& JsonStr);

  static void RegisterType();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Picked(const std::string& path);
  void IOSContactMessage(const std::string& json) { OnIOSContact(json); }
  // Reads `area` (all zero: the whole screen) of `source` (null: the screen) into a new texture.
  static std::shared_ptr<engine::Texture2D> ReadArea(engine::RenderTexture* source, const engine::Rect& area);
  static engine::Routine SaveRoutine(std::shared_ptr<engine::Texture2D> texture, std::string fileName,
                                     std::string albumName, std::string fileType, ImageType type);
  // `camera` null: the screen itself; else that camera rendered into a screen-sized texture.
  static engine::Routine ScreenshotRoutine(std::string fileName, std::string albumName, std::string fileType,
                                           engine::Rect area, engine::Handle<engine::Camera> camera,
                                           bool use_camera);
  // Renders `camera` into a new screen-sized render texture (restoring its target) and reads `area`.
  static std::shared_ptr<engine::Texture2D> CameraArea(engine::Camera& camera, int depth,
                                                       const engine::Rect& area);

  std::vector<std::shared_ptr<engine::Texture2D>> picked_;  // the picked images the scripts were given
};

// FBUploadImage: an empty component class.
class FBUploadImage final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("FBUploadImage")
};

}  // namespace tabla
