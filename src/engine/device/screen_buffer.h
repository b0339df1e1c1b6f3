// The screen as the engine's renderer would leave it, on the CPU: a framebuffer of the screen's size
// (the engine's Screen) whose row 0 is the BOTTOM row, as a GPU keeps it. By
// default it holds a gradient: red grows from left (0) to right (255), green from bottom (0) to top
// (255), blue is 128. Load() shows an image instead, scaled to the screen.
//
// RenderTexture: an off-screen target of the same bottom-up layout; one may be active.
// ReadPixels copies a rectangle of the active render texture (or of the screen) into a texture, and
// is the one place where the bottom-up layout turns into the textures' top-down rows.
// Graphics::Blit draws a texture into a render texture, scaled bilinearly. RenderCamera is what a camera's
// render leaves in its target here: the screen's picture (there is no rasteriser). Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/scene/object.h"

namespace engine {

class Texture2D;

class ScreenBuffer {
 public:
  // The screen's framebuffer, at the screen's current size.
  static ScreenBuffer& Main();

  int width() const { return width_; }
  int height() const { return height_; }
  // (x, y) from the bottom-left; outside gives clear.
  Color32 Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color32 c);
  const std::vector<Color32>& pixels() const { return pixels_; }

  // Shows a PNG or JPEG file scaled to the screen; false with *error when it cannot be read.
  bool Load(const std::filesystem::path& file, std::string* error);
  // Back to the gradient.
  void Clear();

  ScreenBuffer(int width, int height);
  void Resize(int width, int height);

 protected:
  std::vector<Color32> pixels_;
  int width_ = 0;
  int height_ = 0;
  bool custom_ = false;

 private:
  void FillGradient();
};

class RenderTexture final : public Object {
 public:
  RenderTexture(int width, int height, int depth);
  std::string_view type_name() const override { return "RenderTexture"; }

  int width() const { return buffer_.width(); }
  int height() const { return buffer_.height(); }
  int depth() const { return depth_; }
  ScreenBuffer& buffer() { return buffer_; }
  const ScreenBuffer& buffer() const { return buffer_; }

  static RenderTexture* active();
  static void set_active(RenderTexture* texture);

 private:
  ScreenBuffer buffer_;
  int depth_;
};

// Copies `source` (pixels from the bottom-left) of the active render texture, or of the screen,
// into `target` with the rectangle's bottom-left corner at (dest_x, dest_y) counted from the
// target's bottom-left. What lies outside the source or the target is left out.
void ReadPixels(Texture2D& target, const Rect& source, int dest_x, int dest_y);

class Graphics {
 public:
  // Draws `source` over the whole of `target`, scaled bilinearly.
  static void Blit(const Texture2D& source, RenderTexture& target);
};

// A camera's render into `target`: the screen's picture, scaled to the target.
void RenderCamera(RenderTexture& target);

// Makes RenderCamera the pixel step of every Camera.Render: a camera whose targetTexture is a
// RenderTexture leaves the screen's picture there; one drawing to the screen leaves it as it is.
void InstallCameraRaster();

}  // namespace engine
