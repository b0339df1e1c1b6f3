// Camera: what a view of the scene sees. Orthographic cameras see a box of half-height
// orthographicSize (half-width orthographicSize * aspect) around their position along their forward
// axis, from nearClipPlane to farClipPlane; perspective ones a frustum of fieldOfView degrees. `rect`
// is the viewport in screen fractions; pixelRect the same in pixels of the screen (or of the target
// texture when one is set and the raster hook tells its size).
//
// Screen points are in pixels from the bottom-left corner of the screen, z the distance in front of
// the camera. Viewport points are fractions of the camera's own rectangle.
//
// The render phase (after LateUpdate) draws every enabled camera on an active object in order of
// depth (ties in creation order): Render() runs the pre-draw hooks of the renderers the camera sees,
// then the draw listeners (the UI toolkit draws its panels there), then the raster hook (the device
// layer's pixels, into targetTexture when set). Scripts may call Render() themselves.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace engine {

class World;

class Camera final : public Component {
 public:
  ENGINE_OBJECT_TYPE("Camera")

  bool orthographic = false;
  float orthographicSize = 5;
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  int cullingMask = -1;
  Rect rect{0, 0, 1, 1};
  int clearFlags = 1;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};
  // The texture the camera draws into (the device layer's render texture), or null for the screen.
  std::shared_ptr<Object> targetTexture;

  // The camera's pixel rectangle on its target.
  Rect pixelRect() const;
  float aspect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }

  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // Draws the layer: the camera sees objects whose layer bit is in cullingMask.
  bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

  // One draw of this camera (see above).
  void Render();

  // The first enabled camera tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, by depth.
  static std::vector<Camera*> allCameras();

  // Called with each camera that draws, after the renderers' pre-draw hooks.
  static int AddDrawListener(std::function<void(Camera&)> listener);
  static void RemoveDrawListener(int id);
  // The pixel step of a draw (the device layer installs it); `size_of_target` gives a target
  // texture's size in pixels (false when it cannot).
  struct RasterHook {
    std::function<void(Camera&)> draw;
    std::function<bool(const Object& texture, int* width, int* height)> size_of_target;
  };
  static void SetRasterHook(RasterHook hook);

  // Runs at the start of the render phase, before any camera draws (the UI toolkit lays out its
  // panels there); in the order added, once each.
  static void AddBeforeDrawHook(void (*hook)(World& world));
  // The render phase of a world's frame (installed by RegisterRenderTypes).
  static void RenderAll(World& world);
};

}  // namespace engine
