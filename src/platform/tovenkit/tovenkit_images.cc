// Tovenkit's image loads and saves.
#include <fmt/format.h>

#include <cmath>

#include "core/base/logger.h"
#include "core/util/relative_name.h"
#include "engine/assets/texture.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/device/device.h"
#include "engine/device/screen_buffer.h"
#include "engine/render/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/scene/world.h"
#include "engine/ui/input/ui_camera.h"
#include "platform/native/native_event_const.h"
#include "platform/native/native_utils.h"
#include "platform/tovenkit/tovenkit.h"

namespace tabla {
namespace {

constexpr int kClearDepthOnly = 3;  // the camera clears depth only

// CreateScreenShotCamera fills this handle and ScreenShotCameraSaveImage reads it; nothing else
// links the two. It tests false before the first fill and after the object is destroyed.
engine::Handle<engine::GameObject>& ScreenshotCameraObj() {
  static engine::Handle<engine::GameObject> object;
  return object;
}

// Only reports the reason. It does not end the save: SaveRoutine goes on to raise the completion
// event with "res" false, so a failed write gives the scripts two events.
void RaiseSaveError(const std::string& error) {
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string(NativeEventConst::IMAGE_SAVE_ERROR)}, {"error", error}});
}

}  // namespace

// "Cancelled" is a message text that arrives in place of a path, so it returns quietly, while real
// read or decode failures leave a warning.
std::shared_ptr<engine::Texture2D> Tovenkit::LoadImageFromFile(const std::string& path) {
  if (path == "Cancelled") return nullptr;
  std::optional<std::string> bytes = engine::files::TryReadBytes(path);
  if (!bytes) {
    Logger::Warning(
        fmt::format("Tovenkit.LoadImageFromFile: cannot read the image {}; no image delivered", path));
    return nullptr;
  }
  auto texture = engine::Texture2D::Create(128, 128, engine::TextureFormat::RGB24, false);
  std::string error;
  if (!texture->LoadImage(*bytes, &error)) {
    Logger::Warning(
        fmt::format("Tovenkit.LoadImageFromFile: {} does not decode ({}); no image delivered", path, error));
    return nullptr;
  }
  return texture;
}

std::shared_ptr<engine::Texture2D> Tovenkit::ReadArea(engine::RenderTexture* source,
                                                      const engine::Rect& area) {
  engine::Rect rect = area;
  // Only a rect with all four values zero stands for the whole screen. {0, 0, 0, 50} is kept as it
  // is and reaches Create with width 0.
  if (rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0)
    rect = {0, 0, static_cast<float>(engine::Device::screenWidth()),
            static_cast<float>(engine::Device::screenHeight())};
  // Sizes round to the nearest pixel, so a width of 200.5 makes a 201 pixel texture.
  auto texture =
      engine::Texture2D::Create(static_cast<int>(std::lround(rect.width)),
                                static_cast<int>(std::lround(rect.height)), engine::TextureFormat::RGB24);
  // This check comes before the active target is changed, so the throw leaves the render state as
  // it was.
  if (!texture)
    throw std::invalid_argument(
        fmt::format("cannot read a {}x{} area of the screen", rect.width, rect.height));
  // ReadPixels takes its pixels from the active target, so `source` is made active just for the
  // read and the earlier target is put back for whatever renders next.
  engine::RenderTexture* previous = engine::RenderTexture::active();
  engine::RenderTexture::set_active(source);
  engine::ReadPixels(*texture, rect, 0, 0);
  engine::RenderTexture::set_active(previous);
  return texture;
}

// The texture and the texts are taken by value because the coroutine goes on after the starting
// call has returned; references to the caller's strings would dangle after the wait.
engine::Routine Tovenkit::SaveRoutine(std::shared_ptr<engine::Texture2D> texture, std::string fileName,
                                      std::string albumName, std::string fileType, ImageType type) {
  // The comparison is exact, so "PNG" saves a JPEG. The extension is always appended: "shot.png"
  // with type "png" becomes "shot.png.png".
  const bool png = fileType == "png";
  const std::string file = fileName + (png ? ".png" : ".jpg");
  const bool android = engine::Application::isAndroid();
  const bool album = type == ImageType::SCREENSHOT && android;
  std::filesystem::path path = std::filesystem::path(engine::Application::persistentDataPath());
  if (album) path /= albumName;
  // An absolute right operand of /= replaces the whole path, so the name checks in the try block
  // have to pass before anything is written.
  path /= file;
  bool written = false;
  try {
    // The names come from the scripts: they stay inside the data folder.
    CheckRelativeName(file, "the image file name");
    if (album && !albumName.empty()) CheckRelativeName(albumName, "the album name");
    std::vector<uint8_t> bytes = png ? texture->EncodeToPNG() : texture->EncodeToJPG();
    if (bytes.empty()) throw std::runtime_error("the image could not be encoded");
    engine::files::WriteAtomic(path,
                               std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // Set last, so an exception from a check, the encoder or the write leaves it false. The
    // handler reports the reason and the routine still runs on to the completion event.
    written = true;
  } catch (const std::exception& e) {
    RaiseSaveError(e.what());
  }
  if (android) co_await engine::WaitForSecondsRealtime(0.5);
  const char* event =
      type == ImageType::SCREENSHOT ? NativeEventConst::SCREEN_SHOT : NativeEventConst::IMAGE_SAVE;
  // "path" is sent whether or not the file was written, so a listener has to look at "res" before
  // it opens the file.
  NativeUtils::CallBackToLua(
      NativeEventArgs{{"Method", std::string(event)}, {"res", written}, {"path", path.string()}});
}

void Tovenkit::SaveImage(engine::Texture2D* texture, const std::string& fileName,
                         const std::string& fileType) {
  Logger::Infor("Save image to gallery " + fileName);
  // A null texture throws straight to the caller; no coroutine starts and neither save event is
  // raised.
  if (!texture) throw std::invalid_argument("SaveImage: no texture");
  // The routine works on its own copy because the caller keeps ownership of `texture` and may
  // change or destroy it once this call returns.
  auto copy = engine::Texture2D::Create(texture->width(), texture->height(), texture->format());
  copy->SetPixels32(texture->GetPixels32());
  Instance()->StartCoroutine(SaveRoutine(std::move(copy), fileName, "", fileType, ImageType::IMAGE),
                             "Tovenkit.SaveImage");
}

std::shared_ptr<engine::Texture2D> Tovenkit::CameraArea(engine::Camera& camera, int depth,
                                                        const engine::Rect& area) {
  auto rt = std::make_shared<engine::RenderTexture>(engine::Device::screenWidth(),
                                                    engine::Device::screenHeight(), depth);
  // The camera's own target is put back before the pixels are read; ReadArea gets the render
  // texture directly and no longer needs the camera. The pixels are copied by the time `rt` is
  // released on return.
  std::shared_ptr<engine::Object> previous = camera.targetTexture;
  camera.targetTexture = rt;
  camera.Render();
  camera.targetTexture = previous;
  return ReadArea(rt.get(), area);
}

engine::Routine Tovenkit::ScreenshotRoutine(std::string fileName, std::string albumName, std::string fileType,
                                            engine::Rect area, engine::Handle<engine::Camera> camera,
                                            bool use_camera) {
  // Waiting for the end of the frame lets the current frame finish drawing before the capture. The
  // picture therefore shows the screen after the calling script's frame, not at the moment of the
  // call.
  co_await engine::WaitForEndOfFrame();
  std::shared_ptr<engine::Texture2D> texture;
  // An empty handle alone could mean "no camera asked for" or "camera destroyed during the wait".
  // The separate flag tells them apart; without it a destroyed camera would silently yield a
  // picture of the screen.
  if (use_camera) {
    if (!camera) throw std::invalid_argument("SaveCameraScreenshot: the camera has been destroyed");
    texture = CameraArea(*camera, 0, area);
  } else {
    texture = ReadArea(nullptr, area);
  }
  co_await SaveRoutine(std::move(texture), std::move(fileName), std::move(albumName), std::move(fileType),
                       ImageType::SCREENSHOT);
}

void Tovenkit::SaveScreenshot(const std::string& fileName, const std::string& albumName,
                              const std::string& fileType, const engine::Rect& screenArea) {
  Logger::Infor("Save screenshot to gallery " + fileName);
  Instance()->StartCoroutine(ScreenshotRoutine(fileName, albumName, fileType, screenArea, nullptr, false),
                             "Tovenkit.SaveScreenshot");
}

void Tovenkit::SaveCameraScreenshot(engine::Camera* camera, const std::string& fileName,
                                    const std::string& albumName, const std::string& fileType,
                                    const engine::Rect& screenArea) {
  Logger::Infor("Save screenshot to gallery " + fileName);
  if (!camera) throw std::invalid_argument("SaveCameraScreenshot: no camera");
  // A handle is passed, not the raw pointer, because the routine uses the camera only at the end
  // of the frame and must be able to notice that it has gone by then.
  Instance()->StartCoroutine(ScreenshotRoutine(fileName, albumName, fileType, screenArea,
                                               engine::Handle<engine::Camera>(camera), true),
                             "Tovenkit.SaveCameraScreenshot");
}

void Tovenkit::CreateScreenShotCamera() {
  // A live camera object is reused, so repeated calls are harmless; once it has been destroyed,
  // the next call builds a new one.
  if (ScreenshotCameraObj()) return;
  engine::GameObject* object = engine::World::Require().CreateGameObject("ScreenShotCamera");
  object->set_layer(8);
  object->transform()->set_localPosition({0, 0, 0});
  // 0.002777778 is 1/360, so 360 local units under this object span one world unit.
  object->transform()->set_localScale({0.002777778f, 0.002777778f, 0.002777778f});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->depth = -1;
  // The mask is a bit set: 1 << 8 selects layer 8 alone, the layer given to the object above.
  // Things to be captured must be on that layer, and the UICamera below uses the same mask for its
  // events.
  camera->cullingMask = 1 << 8;
  camera->clearFlags = kClearDepthOnly;
  camera->orthographic = true;
  camera->orthographicSize = 1;
  camera->nearClipPlane = -5;
  camera->farClipPlane = 5;
  camera->rect = engine::Rect(0, 0, 1, 1);
  object->AddComponent<engine::ui::UICamera>()->eventReceiverMask = 1 << 8;
  ScreenshotCameraObj() = engine::Handle<engine::GameObject>(object);
}

void Tovenkit::ScreenShotCameraSaveImage(const std::string& fileName, const std::string& albumName,
                                         const std::string& fileType, const engine::Rect& screenArea) {
  engine::GameObject* object = ScreenshotCameraObj().get();
  engine::Camera* camera = object ? object->GetComponent<engine::Camera>() : nullptr;
  // Without the camera only the log tells of it: no routine starts, so the scripts receive neither
  // an error nor a completion event.
  if (!camera) {
    engine::Log::Error("ScreenShotCameraSaveImage: CreateScreenShotCamera has not run");
    return;
  }
  // Renders at once instead of waiting for the end of the frame, so the picture shows the state at
  // the time of the call and a failed read throws to the caller. Only the saving runs as a
  // coroutine.
  std::shared_ptr<engine::Texture2D> texture = CameraArea(*camera, 24, screenArea);
  Instance()->StartCoroutine(
      SaveRoutine(std::move(texture), fileName, albumName, fileType, ImageType::SCREENSHOT),
      "Tovenkit.ScreenShotCameraSaveImage");
}

}  // namespace tabla
