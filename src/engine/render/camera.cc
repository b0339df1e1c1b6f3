#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

struct CameraHooks {
  int next = 1;
  std::map<int, std::function<void(Camera&)>> draw_listeners;
  Camera::RasterHook raster;
  std::vector<void (*)(World&)> before_draw;
};

CameraHooks& Hooks() {
  static CameraHooks hooks;
  return hooks;
}

constexpr float kDeg2Rad = 0.017453292f;

}  // namespace

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width());
  float h = static_cast<float>(Screen::height());
  if (targetTexture && Hooks().raster.size_of_target) {
    int tw = 0, th = 0;
    if (Hooks().raster.size_of_target(*targetTexture, &tw, &th)) {
      w = static_cast<float>(tw);
      h = static_cast<float>(th);
    }
  }
  float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

float Camera::aspect() const {
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Transform* t = transform();
  Vector3 p = Quaternion::Inverse(t->rotation()) * (world - t->position());
  if (orthographic) {
    float half_h = orthographicSize, half_w = orthographicSize * aspect();
    return {p.x / (2 * half_w) + 0.5f, p.y / (2 * half_h) + 0.5f, p.z};
  }
  float tan_half = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  if (std::fabs(p.z) < 1e-7f) return {0.5f, 0.5f, p.z};
  return {p.x / (p.z * tan_half * aspect()) * 0.5f + 0.5f, p.y / (p.z * tan_half) * 0.5f + 0.5f, p.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  Transform* t = transform();
  Vector3 p;
  if (orthographic) {
    float half_h = orthographicSize, half_w = orthographicSize * aspect();
    p = {(viewport.x - 0.5f) * 2 * half_w, (viewport.y - 0.5f) * 2 * half_h, viewport.z};
  } else {
    float tan_half = std::tan(fieldOfView * 0.5f * kDeg2Rad);
    p = {(viewport.x - 0.5f) * 2 * viewport.z * tan_half * aspect(), (viewport.y - 0.5f) * 2 * viewport.z * tan_half,
         viewport.z};
  }
  return t->rotation() * p + t->position();
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

void Camera::Render() {
  World* world = World::Current();
  if (!world) return;
  for (Renderer* renderer : world->FindObjectsOfType<Renderer>()) {
    GameObject* go = renderer->gameObject();
    if (!Sees(go->layer())) continue;
    renderer->visible_ = true;
    for (auto& c : go->components()) {
      auto* hook = dynamic_cast<RenderObjectHook*>(c.get());
      if (!hook) continue;
      Component* component = c.get();
      world->Guarded(component, "OnWillRenderObject", [hook, this] { hook->OnWillRenderObject(*this); });
    }
  }
  auto listeners = Hooks().draw_listeners;
  for (auto& [id, listener] : listeners) {
    try {
      listener(*this);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in a camera draw listener");
    }
  }
  if (Hooks().raster.draw) {
    try {
      Hooks().raster.draw(*this);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in the camera raster hook");
    }
  }
}

Camera* Camera::main() {
  World* world = World::Current();
  if (!world) return nullptr;
  for (Camera* camera : world->FindObjectsOfType<Camera>())
    if (camera->gameObject()->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  World* world = World::Current();
  if (!world) return {};
  auto cameras = world->FindObjectsOfType<Camera>();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cameras;
}

int Camera::AddDrawListener(std::function<void(Camera&)> listener) {
  int id = Hooks().next++;
  Hooks().draw_listeners.emplace(id, std::move(listener));
  return id;
}

void Camera::RemoveDrawListener(int id) {
  Hooks().draw_listeners.erase(id);
}

void Camera::SetRasterHook(RasterHook hook) {
  Hooks().raster = std::move(hook);
}

void Camera::AddBeforeDrawHook(void (*hook)(World& world)) {
  auto& hooks = Hooks().before_draw;
  if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void Camera::RenderAll(World& world) {
  for (auto hook : Hooks().before_draw) {
    try {
      hook(world);
    } catch (const std::exception& e) {
      Log::Exception(e.what(), "in the render phase");
    }
  }
  for (Renderer* renderer : world.FindObjectsOfType<Renderer>()) renderer->visible_ = false;
  std::vector<Handle<Camera>> cameras;
  for (Camera* camera : allCameras()) cameras.emplace_back(camera);
  for (auto& camera : cameras)
    if (camera && camera->isActiveAndEnabled()) camera->Render();
}

}  // namespace engine
