// ZxingTools: QR Code images for the scripts, over libqrencode.
//
// GetBitMatrix renders the symbol of `content` (character set Encode, quiet zone Margin modules,
// error correction M) into a matrix of at least width x height cells, row 0 the symbol's top: the
// module size is min(width, height) / (modules + 2 * Margin) as a whole number (at least 1), the
// symbol centred with light cells round it. A size below the symbol gives the symbol's own size.
// UTF-8 content that is not ASCII carries the ECI header 26; another Encode converts the text with
// iconv and carries that charset's ECI. Empty content or an unknown charset throws
// std::invalid_argument (an error to the script).
//
// CreateTexture2D paints every cell into a width x height texture, clipped to the texture, with
// pixel (x, y) counted from the bottom-left (the symbol reads upright): the border colour where
// IsBorderArea, else the icon (scaled bilinearly to width / 5 by height / 5, read clamped to its last
// pixel, its transparent pixels showing the background) where IsIconArea, else the content or
// background colour. No icon, no icon area. CreateSprite wraps that texture as a sprite with its
// pivot at the bottom-left. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/rect.h"
#include "engine/base/vector.h"

namespace engine {
class Texture2D;
}

namespace tabla {

class BitMatrix {
 public:
  BitMatrix(int width, int height) : width_(width), height_(height), bits_(static_cast<size_t>(width) * height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // (x, y) with row 0 the top; false outside.
  bool get(int x, int y) const {
    return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[static_cast<size_t>(y) * width_ + x];
  }
  void set(int x, int y) { bits_[static_cast<size_t>(y) * width_ + x] = 1; }
  // Row y's cells (0 <= y < height), one byte each.
  const unsigned char* row(int y) const { return &bits_[static_cast<size_t>(y) * width_]; }

 private:
  int width_, height_;
  std::vector<unsigned char> bits_;
};

// A sprite: the texture it shows, the rectangle of it and the pivot (0..1 from the bottom-left).
struct Sprite {
  std::shared_ptr<engine::Texture2D> texture;
  engine::Rect rect;
  engine::Vector2 pivot;
};

enum class ErrorCorrectionLevel { L, M, Q, H };

class ZxingTools {
 public:
  static ZxingTools& Instance();

  int Margin = 1;
  engine::Color BgColor{1, 1, 1, 1};
  engine::Color ContentColor{0, 0, 0, 1};
  std::string Encode = "UTF-8";
  int BorderWidth = 0;
  engine::Color BorderColor{0, 0, 0, 1};
  ErrorCorrectionLevel errorCorrectionLevel = ErrorCorrectionLevel::M;

  std::shared_ptr<BitMatrix> GetBitMatrix(int width, int height, const std::string& content) const;
  bool IsBorderArea(int x, int y, int width, int height) const;
  // (inside, the icon's pixel there or clear).
  std::tuple<bool, engine::Color> IsIconArea(int x, int y, int width, int height,
                                             const engine::Texture2D* icon) const;
  std::shared_ptr<engine::Texture2D> CreateTexture2D(int width, int height, const engine::Texture2D* icon,
                                                     const std::string& content) const;
  std::shared_ptr<Sprite> CreateSprite(int width, int height, const engine::Texture2D* icon,
                                       const std::string& content) const;

  // The icon scaled as CreateTexture2D scales it; null without an icon or for a size below 5.
  static std::shared_ptr<engine::Texture2D> ScaleIcon(const engine::Texture2D* icon, int width, int height);
};

}  // namespace tabla
