// Platform services.
//
// BM_Qr/512: ZxingTools.CreateTexture2D of 512 x 512 for a 60-byte URL with a 20 % icon (104 x 104
// pixels from a 64 x 64 texture), beside BM_Baseline/512: libqrencode's symbol of the same text
// painted into a plain RGBA buffer (module size, centring, background) with the same icon scaled
// bilinearly into its square.
#include <benchmark/benchmark.h>
#include <qrencode.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/assets/texture.h"
#include "platform/services/zxing_tools.h"

namespace {

const std::string kUrl = "https://tabla.example/join?room=7&table=12&seat=3&ref=abcdefgh";  // 60 bytes

std::shared_ptr<engine::Texture2D> Icon() {
  auto icon = engine::Texture2D::Create(64, 64);
  std::vector<engine::Color32> pixels(64 * 64);
  for (int i = 0; i < 64 * 64; ++i) pixels[i] = engine::Color32(uint8_t(i), uint8_t(i >> 6), 128, 255);
  icon->SetPixels32(pixels);
  return icon;
}

void BM_Qr(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  auto icon = Icon();
  tabla::ZxingTools& qr = tabla::ZxingTools::Instance();
  for (auto _ : state) {
    auto texture = qr.CreateTexture2D(size, size, icon.get(), kUrl);
    benchmark::DoNotOptimize(texture->GetPixels32().data());
  }
}
BENCHMARK(BM_Qr)->Arg(512)->Unit(benchmark::kMicrosecond);

void BM_Baseline(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  auto icon = Icon();
  const auto& icon_pixels = icon->GetPixels32();
  const int margin = 2;
  for (auto _ : state) {
    QRinput* input = QRinput_new2(0, QR_ECLEVEL_M);
    QRinput_append(input, QR_MODE_8, static_cast<int>(kUrl.size()), reinterpret_cast<const unsigned char*>(kUrl.data()));
    QRcode* code = QRcode_encodeInput(input);
    const int n = code->width, cells = n + 2 * margin, module = size / cells;
    const int offset = (size - module * cells) / 2;
    std::vector<uint32_t> rgba(static_cast<size_t>(size) * size, 0xffffffffu);
    for (int y = 0; y < size; ++y) {
      const int cy = (y - offset) / module - margin;
      for (int x = 0; x < size; ++x) {
        const int cx = (x - offset) / module - margin;
        if (cx >= 0 && cy >= 0 && cx < n && cy < n && (code->data[cy * n + cx] & 1)) rgba[y * size + x] = 0xff000000u;
      }
    }
    const int side = size / 5, left = (size - side) / 2;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const float u = (x + 0.5f) * 64 / side - 0.5f, v = (y + 0.5f) * 64 / side - 0.5f;
        const int x0 = u < 0 ? 0 : static_cast<int>(u), y0 = v < 0 ? 0 : static_cast<int>(v);
        const int x1 = x0 + 1 < 64 ? x0 + 1 : 63, y1 = y0 + 1 < 64 ? y0 + 1 : 63;
        const float fx = u - x0, fy = v - y0;
        auto at = [&](int px, int py, int c) {
          const engine::Color32& p = icon_pixels[py * 64 + px];
          return float(c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a);
        };
        uint32_t out = 0;
        for (int c = 0; c < 4; ++c) {
          const float top = at(x0, y0, c) * (1 - fx) + at(x1, y0, c) * fx;
          const float bottom = at(x0, y1, c) * (1 - fx) + at(x1, y1, c) * fx;
          out |= static_cast<uint32_t>(top * (1 - fy) + bottom * fy) << (8 * c);
        }
        rgba[(left + y) * size + left + x] = out;
      }
    benchmark::DoNotOptimize(rgba.data());
    QRcode_free(code);
    QRinput_free(input);
  }
}
BENCHMARK(BM_Baseline)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
