/*
 * Turns text into a QR symbol and paints it. EncodeContent picks the byte encoding and the ECI
 * header and has libqrencode build the symbol; GetBitMatrix enlarges it into modules of whole
 * cells; CreateTexture2D lays symbol, icon and border over the background row by row, and
 * CreateSprite wraps the result. Colours, margin, border and charset are public fields read on
 * each call, so callers that share Instance() share them. Matrix and texture rows run from the top
 * while pixel y runs from the bottom, hence the flipped row indexes.
 */
#include "platform/services/zxing_tools.h"

#include <fmt/format.h>
#include <iconv.h>
#include <qrencode.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <stdexcept>

#include "engine/assets/texture.h"
#include "engine/device/screen_buffer.h"

namespace tabla {
namespace {

struct QrCodeDeleter {
  void operator()(QRcode* code) const { QRcode_free(code); }
};
struct QrInputDeleter {
  void operator()(QRinput* input) const { QRinput_free(input); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeDeleter>;

QRecLevel Level(ErrorCorrectionLevel level) {
  switch (level) {
    case ErrorCorrectionLevel::L: return QR_ECLEVEL_L;
    case ErrorCorrectionLevel::Q: return QR_ECLEVEL_Q;
    case ErrorCorrectionLevel::H: return QR_ECLEVEL_H;
    default: return QR_ECLEVEL_M;
  }
}

// A zero byte counts as non-ASCII: QRcode_encodeString reads a C string and would stop there,
// while EncodeBytes passes the length.
bool IsAscii(const std::string& s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; });
}

// Folds spellings together for the comparisons, so utf-8, UTF_8 and "Utf 8" become UTF8.
std::string Normalized(const std::string& charset) {
  std::string out;
  for (char c : charset)
    if (c != '-' && c != '_' && c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The ECI designator of a character set; 0 when it has none.
unsigned int EciOf(const std::string& normalized) {
  if (normalized.rfind("ISO8859", 0) == 0) {
    // What follows the seven-character prefix is the part number: ISO-8859-15 arrives as
    // ISO885915, gives 15 and so ECI 17. Part 12 and a missing number end at 0.
    int part = std::atoi(normalized.c_str() + 7);
    if (part >= 1 && part <= 11) return static_cast<unsigned>(part + 2);
    if (part >= 13 && part <= 16) return static_cast<unsigned>(part + 2);
    return 0;
  }
  static const std::pair<const char*, unsigned> table[] = {
      {"SHIFTJIS", 20}, {"SJIS", 20},      {"CP1250", 21},      {"WINDOWS1250", 21}, {"CP1251", 22},
      {"WINDOWS1251", 22}, {"CP1252", 23}, {"WINDOWS1252", 23}, {"CP1256", 24},      {"WINDOWS1256", 24},
      {"UTF16BE", 25},  {"UTF8", 26},      {"USASCII", 27},     {"ASCII", 27},       {"BIG5", 28},
      {"GB18030", 29},  {"GB2312", 29},    {"GBK", 29},         {"EUCCN", 29},       {"EUCKR", 30}};
  for (const auto& [name, eci] : table)
    if (normalized == name) return eci;
  return 0;
}

std::string Convert(const std::string& text, const std::string& charset) {
  iconv_t cd = iconv_open(charset.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1))
    throw std::invalid_argument(fmt::format("ZxingTools: unknown character set \"{}\"", charset));
  // Four output bytes per input byte plus 16 spare let a single iconv call do the work; a buffer
  // that is too small would come back as -1 and be reported as unconvertible content.
  std::string out(text.size() * 4 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  size_t in_left = text.size();
  char* to = out.data();
  size_t to_left = out.size();
  size_t rc = iconv(cd, &in, &in_left, &to, &to_left);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1))
    throw std::invalid_argument(fmt::format("ZxingTools: the content cannot be written in {}", charset));
  out.resize(out.size() - to_left);
  return out;
}

QrCodePtr EncodeBytes(const std::string& bytes, unsigned int eci, QRecLevel level) {
  // Version 0 lets the library choose the smallest version that holds the data.
  std::unique_ptr<QRinput, QrInputDeleter> input(QRinput_new2(0, level));
  if (!input) throw std::runtime_error("ZxingTools: out of memory");
  // The header has to precede the data, as an ECI applies to what follows it.
  if (eci != 0 && QRinput_appendECIheader(input.get(), eci) != 0)
    throw std::invalid_argument("ZxingTools: the ECI header is refused");
  if (QRinput_append(input.get(), QR_MODE_8, static_cast<int>(bytes.size()),
                     reinterpret_cast<const unsigned char*>(bytes.data())) != 0)
    throw std::invalid_argument("ZxingTools: the content is refused");
  QrCodePtr code(QRcode_encodeInput(input.get()));
  if (!code) throw std::invalid_argument("ZxingTools: the content is too long for a QR code");
  return code;
}

QrCodePtr EncodeContent(const std::string& content, const std::string& charset, QRecLevel level) {
  if (content.empty()) throw std::invalid_argument("ZxingTools: the content is empty");
  const std::string name = Normalized(charset);
  if (name == "UTF8") {
    if (IsAscii(content)) {
      // The last argument keeps lower-case letters; with 0 the library would encode them as upper
      // case.
      QrCodePtr code(QRcode_encodeString(content.c_str(), 0, level, QR_MODE_8, 1));
      if (!code) throw std::invalid_argument("ZxingTools: the content is too long for a QR code");
      return code;
    }
    return EncodeBytes(content, 26, level);
  }
  // Conversion comes before the ECI lookup, so a charset iconv does not know fails in Convert, and
  // one that only EciOf does not know fails below. iconv gets the charset as written, not the
  // normalized name.
  std::string bytes = Convert(content, charset);
  unsigned int eci = EciOf(name);
  if (eci == 0)
    throw std::invalid_argument(fmt::format("ZxingTools: the character set \"{}\" has no ECI designator", charset));
  // The test is on the converted bytes: plain English text in ISO-8859-1 needs no header, but "A"
  // in UTF-16BE becomes 00 41, whose zero byte keeps ECI 25.
  return EncodeBytes(bytes, IsAscii(bytes) ? 0 : eci, level);
}

}  // namespace

ZxingTools& ZxingTools::Instance() {
  static ZxingTools tools;
  return tools;
}

std::shared_ptr<BitMatrix> ZxingTools::GetBitMatrix(int width, int height, const std::string& content) const {
  QrCodePtr code = EncodeContent(content, Encode, Level(errorCorrectionLevel));
  const int margin = std::max(0, Margin);
  const int full = code->width + 2 * margin;
  // With 21 modules and Margin 1, full is 23: a 256 x 256 request gives modules of 11 cells and
  // left = (256 - 231) / 2 = 12. A 20 x 20 request gives module 1 and a 23 x 23 matrix. The matrix
  // is never smaller than full * module, which keeps the unchecked set() below in range.
  const int module = std::max(1, std::min(width, height) / full);
  const int mw = std::max(width, full * module), mh = std::max(height, full * module);
  auto matrix = std::make_shared<BitMatrix>(mw, mh);
  const int left = (mw - code->width * module) / 2, top = (mh - code->width * module) / 2;
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x) {
      // Only the lowest bit says dark; libqrencode uses the others to mark the kind of module.
      if (!(code->data[y * code->width + x] & 1)) continue;
      for (int dy = 0; dy < module; ++dy)
        for (int dx = 0; dx < module; ++dx) matrix->set(left + x * module + dx, top + y * module + dy);
    }
  return matrix;
}

bool ZxingTools::IsBorderArea(int x, int y, int width, int height) const {
  if (BorderWidth <= 0) return false;
  // With BorderWidth 2 and width 100, x = 0, 1, 2 and 98, 99 are border. CreateTexture2D repeats
  // this test in its own form, so the two must change together.
  return x <= BorderWidth || x >= width - BorderWidth || y <= BorderWidth || y >= height - BorderWidth;
}

std::tuple<bool, engine::Color> ZxingTools::IsIconArea(int x, int y, int width, int height,
                                                       const engine::Texture2D* icon) const {
  engine::Color color(0, 0, 0, 0);
  if (!icon || icon->width() <= 0 || icon->height() <= 0) return {false, color};
  const int hw = width / 2, hh = height / 2, iw = icon->width() / 2, ih = icon->height() / 2;
  // Inclusive at both ends: width 100 and a 20-pixel icon cover x 40 to 60, and the clamp below
  // maps the 21st column to pixel 19.
  if (x < hw - iw || x > hw + iw || y < hh - ih || y > hh + ih) return {false, color};
  const int px = std::clamp(x + iw - hw, 0, icon->width() - 1);
  const int py = std::clamp(y + ih - hh, 0, icon->height() - 1);
  return {true, icon->GetPixel(px, icon->height() - 1 - py)};  // the texture's rows run from the top
}

std::shared_ptr<engine::Texture2D> ZxingTools::ScaleIcon(const engine::Texture2D* icon, int width, int height) {
  const int w = width / 5, h = height / 5;
  if (!icon || w <= 0 || h <= 0 || icon->width() <= 0) return nullptr;
  engine::RenderTexture target(w, h, 0);
  engine::Graphics::Blit(*icon, target);
  engine::RenderTexture* previous = engine::RenderTexture::active();
  // ReadPixels takes no source argument and reads the active target, so target is made active for
  // the copy and the previous one is put back afterwards.
  engine::RenderTexture::set_active(&target);
  auto scaled = engine::Texture2D::Create(w, h);
  if (scaled) engine::ReadPixels(*scaled, engine::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
  engine::RenderTexture::set_active(previous);
  return scaled;
}

std::shared_ptr<engine::Texture2D> ZxingTools::CreateTexture2D(int width, int height, const engine::Texture2D* icon,
                                                               const std::string& content) const {
  std::shared_ptr<engine::Texture2D> scaled = ScaleIcon(icon, width, height);
  auto texture = engine::Texture2D::Create(width, height);
  if (!texture) throw std::invalid_argument(fmt::format("ZxingTools: no texture of {}x{}", width, height));
  std::shared_ptr<BitMatrix> matrix = GetBitMatrix(width, height, content);
  const engine::Color32 border(BorderColor), background(BgColor), dark(ContentColor);
  // Painted a row at a time into one row's buffer; what the matrix does not cover is background.
  std::vector<engine::Color32> row(static_cast<size_t>(width), background);
  const engine::Color32 cell_colours[2] = {background, dark};
  const int columns = std::min(width, matrix->width()), rows = std::min(height, matrix->height());
  // IsBorderArea and IsIconArea, row by row: the same cells, read without a call per pixel.
  const int bw = BorderWidth;
  const int sw = scaled ? scaled->width() : 0, sh = scaled ? scaled->height() : 0;
  const int hw = width / 2, hh = height / 2, iw = sw / 2, ih = sh / 2;
  // Must run before the loop below, as it relies on row still holding nothing but background.
  for (int y = rows; y < height; ++y) texture->SetPixels32(0, height - 1 - y, width, 1, row);
  for (int y = 0; y < rows; ++y) {
    const unsigned char* cells = matrix->row(matrix->height() - 1 - y);  // y counts from the bottom
    engine::Color32* out = row.data();
    const bool border_row = bw > 0 && (y <= bw || y >= height - bw);
    const bool icon_row = sw > 0 && y >= hh - ih && y <= hh + ih;
    const engine::Color32* icon_row_pixels =
        icon_row ? &scaled->GetPixels32()[static_cast<size_t>(sh - 1 - std::clamp(y + ih - hh, 0, sh - 1)) * sw]
                 : nullptr;
    // The symbol, then the icon over it, then the border over both.
    for (int x = 0; x < columns; ++x) out[x] = cell_colours[cells[x] != 0];
    if (icon_row)
      for (int x = std::max(0, hw - iw), end = std::min(columns - 1, hw + iw); x <= end; ++x) {
        const engine::Color32 c = icon_row_pixels[std::clamp(x + iw - hw, 0, sw - 1)];
        // A fully transparent icon pixel replaces the module under it with background; a partly
        // transparent one is written as it is, without blending.
        out[x] = c.a == 0 ? background : c;
      }
    if (border_row) {
      std::fill(out, out + columns, border);
    } else if (bw > 0) {
      // The bw + 1 columns on the left and bw on the right match IsBorderArea; min and clamp keep
      // both fills inside the row when the border is wider than the texture.
      std::fill(out, out + std::min(columns, bw + 1), border);
      std::fill(out + std::clamp(width - bw, 0, columns), out + columns, border);
    }
    texture->SetPixels32(0, height - 1 - y, width, 1, row);
  }
  texture->Apply();
  return texture;
}

std::shared_ptr<Sprite> ZxingTools::CreateSprite(int width, int height, const engine::Texture2D* icon,
                                                 const std::string& content) const {
  std::shared_ptr<engine::Texture2D> texture = CreateTexture2D(width, height, icon, content);
  if (!texture) return nullptr;
  auto sprite = std::make_shared<Sprite>();
  // The size is read before the texture pointer is moved into the sprite.
  sprite->rect = engine::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  sprite->pivot = engine::Vector2(0, 0);
  sprite->texture = std::move(texture);
  return sprite;
}

}  // namespace tabla
