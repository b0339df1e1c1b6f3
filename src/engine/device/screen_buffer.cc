/*
 * Keeps the simulated screen and render textures as CPU pixel buffers whose row 0 is the bottom,
 * and moves pixels between them and Texture2D, whose rows run from the top. Each crossing between
 * the two therefore flips y. The main screen is one shared buffer, filled with a gradient or a
 * loaded picture; cameras do not draw a scene into their target but receive a scaled copy of that
 * screen. ReadPixels reads the active render texture if there is one, otherwise the main screen.
 */
#include "engine/device/screen_buffer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/assets/texture.h"
#include "engine/base/files.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

Handle<RenderTexture>& ActiveTexture() {
  static Handle<RenderTexture> active;
  return active;
}

// Bilinear sample of a bottom-up buffer at (u, v) in [0, 1] from the bottom-left, clamped.
Color32 Sample(const ScreenBuffer& b, float u, float v) {
  // Pixel centres lie at half positions. With width 4, u = 0.5 gives fx = 1.5, an even mix of
  // pixels 1 and 2.
  float fx = u * b.width() - 0.5f, fy = v * b.height() - 0.5f;
  // A plain cast rounds toward zero and would make tx negative at the edge. At u = 0, fx is -0.5,
  // so x0 is -1 and both neighbours clamp to pixel 0.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  auto at = [&](int x, int y) {
    // Clamped here because Pixel gives transparent black outside the buffer, which would darken
    // and fade the borders.
    return b.Pixel(std::clamp(x, 0, b.width() - 1), std::clamp(y, 0, b.height() - 1));
  };
  Color32 bottom = Color32::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
  Color32 top = Color32::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color32::LerpUnclamped(bottom, top, ty);
}

void Scale(const ScreenBuffer& from, ScreenBuffer& to) {
  // Equal sizes are copied pixel for pixel, so no rounding in the blend can alter a colour.
  if (from.width() == to.width() && from.height() == to.height()) {
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) to.SetPixel(x, y, from.Pixel(x, y));
    return;
  }
  for (int y = 0; y < to.height(); ++y)
    for (int x = 0; x < to.width(); ++x)
      to.SetPixel(x, y, Sample(from, (x + 0.5f) / to.width(), (y + 0.5f) / to.height()));
}

}  // namespace

ScreenBuffer::ScreenBuffer(int width, int height) {
  Resize(width, height);
}

void ScreenBuffer::Resize(int width, int height) {
  // At least one pixel each way, so the divisions by width and height in Scale and the clamps in
  // Sample stay valid.
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  pixels_.assign(static_cast<size_t>(width_) * height_, Color32(0, 0, 0, 255));
  custom_ = false;
  FillGradient();
}

ScreenBuffer& ScreenBuffer::Main() {
  static ScreenBuffer screen(Device::screenWidth(), Device::screenHeight());
  const int w = Device::screenWidth(), h = Device::screenHeight();
  // Follows the device's size at each call. A change discards a loaded picture or drawn pixels and
  // brings the gradient back.
  if (w != screen.width_ || h != screen.height_) screen.Resize(w, h);
  return screen;
}

// Red grows from left to right and green from bottom to top: with width 5, x = 2 gives 2 * 255 / 4
// = 127. A side of one pixel uses 0, which avoids dividing by zero.
void ScreenBuffer::FillGradient() {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<size_t>(y) * width_ + x] =
          Color32(static_cast<uint8_t>(width_ > 1 ? x * 255 / (width_ - 1) : 0),
                  static_cast<uint8_t>(height_ > 1 ? y * 255 / (height_ - 1) : 0), 128, 255);
}

void ScreenBuffer::Clear() {
  custom_ = false;
  FillGradient();
}

Color32 ScreenBuffer::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void ScreenBuffer::SetPixel(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
}

// Reads and decodes the file before touching this buffer, so a failure leaves the old contents.
// The picture is stretched to the buffer's size without keeping its proportions.
bool ScreenBuffer::Load(const std::filesystem::path& file, std::string* error) {
  auto bytes = files::TryReadBytes(file);
  if (!bytes) {
    *error = "cannot read " + file.string();
    return false;
  }
  Texture2D image(1, 1);
  if (!image.LoadImage(*bytes, error)) return false;
  ScreenBuffer picture(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      // Turns the image upside down into bottom-up order: in an image 3 rows high, y = 0 reads row
      // 2.
      Color32 c = image.GetPixels32()[static_cast<size_t>(image.height() - 1 - y) * image.width() + x];
      picture.SetPixel(x, y, c);
    }
  Scale(picture, *this);
  custom_ = true;
  return true;
}

RenderTexture::RenderTexture(int width, int height, int depth) : buffer_(width, height), depth_(depth) {
  // The buffer's constructor paints the gradient, so a new texture is overwritten with transparent
  // black.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) buffer_.SetPixel(x, y, Color32(0, 0, 0, 0));
}

RenderTexture* RenderTexture::active() {
  return ActiveTexture().get();
}

void RenderTexture::set_active(RenderTexture* texture) {
  ActiveTexture() = Handle<RenderTexture>(texture);
}

void ReadPixels(Texture2D& target, const Rect& source, int dest_x, int dest_y) {
  RenderTexture* rt = RenderTexture::active();
  const ScreenBuffer& from = rt ? rt->buffer() : ScreenBuffer::Main();
  const int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
  const int w = static_cast<int>(std::lround(source.width)), h = static_cast<int>(std::lround(source.height));
  std::vector<Color32> pixels = target.GetPixels32();
  const int tw = target.width(), th = target.height();
  for (int j = 0; j < h; ++j) {
    const int y = sy + j, ty = dest_y + j;  // both from the bottom
    // Rows, and below them columns, outside either side are skipped, not shifted: with sx = -2 the
    // first two columns of the target area keep their old pixels and source column 0 lands at
    // dest_x + 2.
    if (y < 0 || y >= from.height() || ty < 0 || ty >= th) continue;
    // With th = 4, destination row 0 from the bottom is stored in row 3.
    const int row = th - 1 - ty;  // the texture's rows run from the top
    for (int i = 0; i < w; ++i) {
      const int x = sx + i, tx = dest_x + i;
      if (x < 0 || x >= from.width() || tx < 0 || tx >= tw) continue;
      pixels[static_cast<size_t>(row) * tw + tx] = from.Pixel(x, y);
    }
  }
  // The work is done on a local array and written back once, after all rows are copied.
  target.SetPixels32(std::move(pixels));
}

void Graphics::Blit(const Texture2D& source, RenderTexture& target) {
  ScreenBuffer& to = target.buffer();
  // Samples at target pixel centres: in a target 2 rows high, y = 0 asks for v = 0.75, the
  // texture's lower half.
  for (int y = 0; y < to.height(); ++y)
    for (int x = 0; x < to.width(); ++x) {
      // The texture's v runs from the top, the target's rows from the bottom.
      Color c = source.GetPixelBilinear((x + 0.5f) / to.width(), 1.0f - (y + 0.5f) / to.height());
      to.SetPixel(x, y, Color32(c));
    }
}

void RenderCamera(RenderTexture& target) {
  Scale(ScreenBuffer::Main(), target.buffer());
}

void InstallCameraRaster() {
  Camera::RasterHook hook;
  hook.draw = [](Camera& camera) {
    // A camera whose target is absent or not a RenderTexture draws nothing here.
    if (auto* target = dynamic_cast<RenderTexture*>(camera.targetTexture.get())) RenderCamera(*target);
  };
  hook.size_of_target = [](const Object& texture, int* width, int* height) {
    auto* target = dynamic_cast<const RenderTexture*>(&texture);
    // False leaves *width and *height unset, so the caller must check the result before using
    // them.
    if (!target) return false;
    *width = target->width();
    *height = target->height();
    return true;
  };
  Camera::SetRasterHook(std::move(hook));
}

}  // namespace engine
