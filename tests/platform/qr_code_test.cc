// QR codes: what zbarimg (an independent decoder) reads from the saved textures, the symbol's
// orientation against libqrencode's own matrix, and the border and icon areas.
#include <gtest/gtest.h>
#include <qrencode.h>

#include <cstdio>

#include "engine/assets/texture.h"
#include "platform/platform_env.h"
#include "platform/services/zxing_tools.h"
#include "support/media_python.h"

namespace tabla {
namespace {

using engine::Color32;
using engine::Texture2D;
using testing::PlatformEnv;

class QrCodeTest : public ::testing::Test {
 protected:
  void SetUp() override { qr = ZxingTools(); }

  // What `zbarimg --quiet --raw` (with the extra options) reads from the texture saved as a PNG.
  std::string Scan(const Texture2D& texture, const std::string& options = "") {
    const auto file = env.sim.dir / "qr.png";
    std::vector<uint8_t> png = texture.EncodeToPNG();
    testing::WriteFile(file, std::string(png.begin(), png.end()));
    std::string command = "zbarimg --quiet --raw " + options + " " + testing::ShellQuote(file.string()) + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
      pclose(p);
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // A 2w x 2h icon: red, with a transparent top-left quarter.
  static std::shared_ptr<Texture2D> Icon(int w, int h) {
    auto icon = Texture2D::Create(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        icon->SetPixel(x, y, x < w / 2 && y < h / 2 ? engine::Color(0, 0, 0, 0) : engine::Color(1, 0, 0, 1));
    return icon;
  }

  PlatformEnv env;
  ZxingTools qr;
};

TEST_F(QrCodeTest, ZbarimgReadsWhatWasEncoded) {
  struct Case {
    const char* name;
    std::string content;
    int size;
    bool icon;
    int border;
  };
  std::string long_text;
  for (int i = 0; long_text.size() < 500; ++i) long_text += "row " + std::to_string(i) + " of the long text; ";
  const Case cases[] = {
      {"ascii", "Tabla: play a round!", 200, false, 0},
      {"digits", "0123456789012345", 200, false, 0},
      {"url with a query", "https://tabla.example/invite?room=7&seat=3#top", 256, false, 0},
      {"500 bytes", long_text, 512, false, 0},
      {"non-ASCII needs its ECI", "a\xc3\xb1o", 200, false, 0},
      {"a 20% icon", "https://tabla.example/invite?room=7&seat=3", 300, true, 0},
      {"border 2", "Tabla border", 200, false, 2},
  };
  for (const auto& c : cases) {
    qr.BorderWidth = c.border;
    auto icon = Icon(64, 64);
    auto texture = qr.CreateTexture2D(c.size, c.size, c.icon ? icon.get() : nullptr, c.content);
    ASSERT_NE(texture, nullptr) << c.name;
    EXPECT_EQ(texture->width(), c.size);
    EXPECT_EQ(Scan(*texture), c.content) << c.name;
  }
}

TEST_F(QrCodeTest, OtherCharsetsCarryTheirBytesAndAnUnknownOneIsAnError) {
  // zbarimg turns the bytes back into UTF-8 by the ECI they carry.
  for (const char* charset : {"ISO-8859-1", "Shift_JIS"}) {
    const std::string content = std::string(charset) == "ISO-8859-1" ? "a\xc3\xb1o" : "\xe6\x97\xa5\xe6\x9c\xac";
    qr.Encode = charset;
    EXPECT_EQ(Scan(*qr.CreateTexture2D(200, 200, nullptr, content)), content) << charset;
  }
  qr.Encode = "no-such-charset";
  EXPECT_THROW(qr.CreateTexture2D(200, 200, nullptr, "abc"), std::invalid_argument);
  qr.Encode = "UTF-8";
  EXPECT_THROW(qr.CreateTexture2D(200, 200, nullptr, ""), std::invalid_argument);
}

TEST_F(QrCodeTest, TheSymbolIsUprightAsLibqrencodeLaysItOut) {
  const std::string content = "orientation";
  QRcode* code = QRcode_encodeString(content.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  ASSERT_NE(code, nullptr);
  const int n = code->width, full = n + 2, module = 5, size = full * module + 3;  // 3 spare pixels
  auto texture = qr.CreateTexture2D(size, size, nullptr, content);
  const int offset = (size - n * module) / 2;
  int mismatches = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // GetPixel rows run from the top, as libqrencode's do.
      Color32 c(texture->GetPixel(offset + x * module + module / 2, offset + y * module + module / 2));
      bool dark = c.r == 0;
      if (dark != static_cast<bool>(code->data[y * n + x] & 1)) ++mismatches;
    }
  QRcode_free(code);
  EXPECT_EQ(mismatches, 0);
}

TEST_F(QrCodeTest, BorderAndIconAreasKeepTheirCoordinates) {
  qr.BorderWidth = 2;
  for (int v : {0, 1, 2, 97, 98, 99}) {
    const bool edge = v <= 2 || v >= 98;
    EXPECT_EQ(qr.IsBorderArea(v, 50, 100, 100), edge) << v;
    EXPECT_EQ(qr.IsBorderArea(50, v, 100, 100), edge) << v;
  }
  qr.BorderWidth = 0;
  EXPECT_FALSE(qr.IsBorderArea(0, 0, 100, 100));

  // A 20x20 icon centred on 100x100: columns and rows 40 to 60, both ends included; the last one
  // reads the icon's last pixel.
  auto icon = Icon(20, 20);
  struct Case {
    int x, y;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{40, 40, true}, {60, 60, true}, {39, 50, false}, {61, 50, false},
                                         {50, 39, false}, {50, 61, false}}) {
    auto [inside, color] = qr.IsIconArea(c.x, c.y, 100, 100, icon.get());
    EXPECT_EQ(inside, c.inside) << c.x << "," << c.y;
    if (!c.inside) {
      EXPECT_EQ(color.a, 0.0f);
    }
  }
  // (60, 60) counts from the bottom-left: the icon's top-right pixel, which is red.
  EXPECT_EQ(Color32(std::get<1>(qr.IsIconArea(60, 60, 100, 100, icon.get()))), Color32(255, 0, 0, 255));
  EXPECT_FALSE(std::get<0>(qr.IsIconArea(50, 50, 100, 100, nullptr)));
}

TEST_F(QrCodeTest, TheIconPaintsItsPixelsAndTheBackgroundWhereItIsTransparent) {
  const int size = 200;
  auto icon = Icon(40, 40);
  auto with_icon = qr.CreateTexture2D(size, size, icon.get(), "https://tabla.example/icon");
  auto plain = qr.CreateTexture2D(size, size, nullptr, "https://tabla.example/icon");
  // The scaled icon is 40x40 around the centre (80..120); its transparent quarter is the top-left.
  int background = 0, red = 0, cells_differ = 0;
  for (int y = 82; y < 118; ++y)
    for (int x = 82; x < 118; ++x) {
      Color32 c(with_icon->GetPixel(x, y));
      if (x < 100 && y < 100) {
        background += c == Color32(255, 255, 255, 255);
      } else {
        red += c == Color32(255, 0, 0, 255);
      }
      cells_differ += Color32(plain->GetPixel(x, y)) != Color32(255, 255, 255, 255) &&
                      Color32(plain->GetPixel(x, y)) != Color32(0, 0, 0, 255);
    }
  EXPECT_EQ(background, 18 * 18);
  EXPECT_EQ(red, 36 * 36 - 18 * 18);
  EXPECT_EQ(cells_differ, 0);  // without an icon the centre holds only QR cells
}

TEST_F(QrCodeTest, SizesBelowTheSymbolPaintOnlyInsideTheTexture) {
  for (int size : {1, 5, 10, 20}) {
    auto texture = qr.CreateTexture2D(size, size, Icon(8, 8).get(), "https://tabla.example/small?x=1");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), size);
    auto matrix = qr.GetBitMatrix(size, size, "https://tabla.example/small?x=1");
    EXPECT_GE(matrix->width(), 29);  // the symbol and its quiet zone, whatever was asked
  }
}

}  // namespace
}  // namespace tabla
