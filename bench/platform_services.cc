// Platform services.
//
// BM_Qr/512: ZxingTools.CreateTexture2D of 512 x 512 for a 60-byte URL with a 20 % icon (104 x 104
// pixels from a 64 x 64 texture), beside BM_Baseline/512: libqrencode's symbol of the same text
// painted into a plain RGBA buffer (module size, centring, background) with the same icon scaled
// bilinearly into its square.
//
// BM_Analytics/report: one LumenoAnalyseSystem.ReportEvent to the dev server's POST /echo on
// 127.0.0.1, frames stepped until the event has left the cache (the save before the request and the
// one after its success included), beside BM_Baseline/report: the same POST through the engine's
// web request, with one insert into an SQLite table with synchronous=FULL.
#include <benchmark/benchmark.h>
#include <qrencode.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/logger.h"
#include "core/config/app_data.h"
#include "core/config/channel_data.h"
#include "engine/assets/texture.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/world.h"
#include "engine/storage/preferences.h"
#include "engine/web/web_request.h"
#include "http_side.h"
#include "platform/sdk/lumeno_analyse_system.h"
#include "platform/services/zxing_tools.h"

namespace {

const std::string kUrl = "https://tabla.example/join?room=7&table=12&seat=3&ref=abcdefgh";  // 60 bytes

// Red is the low byte of the index and wraps every four rows, green is the row: pixel 300 gets red
// 44 and green 4. Neighbouring texels differ, so scaling the icon has real blending to do.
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
    // Version 0 lets libqrencode pick the smallest symbol that holds the text at level M, so the
    // module count is known only from code->width.
    QRinput* input = QRinput_new2(0, QR_ECLEVEL_M);
    QRinput_append(input, QR_MODE_8, static_cast<int>(kUrl.size()), reinterpret_cast<const unsigned char*>(kUrl.data()));
    QRcode* code = QRcode_encodeInput(input);
    // A module is a whole number of pixels and the remainder becomes an outer border. With n = 33,
    // cells is 37, a module is 512 / 37 = 13 pixels, and the 31 pixels left over give an offset of
    // 15.
    const int n = code->width, cells = n + 2 * margin, module = size / cells;
    const int offset = (size - module * cells) / 2;
    std::vector<uint32_t> rgba(static_cast<size_t>(size) * size, 0xffffffffu);
    for (int y = 0; y < size; ++y) {
      // Above the offset the difference is negative. Division truncates toward zero, but taking
      // off the margin still leaves the cell below 0, so those rows stay background.
      const int cy = (y - offset) / module - margin;
      for (int x = 0; x < size; ++x) {
        const int cx = (x - offset) / module - margin;
        // Bit 0 of a libqrencode data byte says whether the module is dark; the other bits
        // describe its role in the symbol and have to be masked off.
        if (cx >= 0 && cy >= 0 && cx < n && cy < n && (code->data[cy * n + cx] & 1)) rgba[y * size + x] = 0xff000000u;
      }
    }
    // The icon's square is centred, so left serves as its top as well: 512 / 5 = 102 pixels,
    // starting at 205 both ways.
    const int side = size / 5, left = (size - side) / 2;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        // The half-pixel terms line up pixel centres with texel centres. At x = 50 of 102, u is
        // 50.5 * 64 / 102 - 0.5 = 31.19, so texels 31 and 32 are mixed with a weight of about 0.19
        // on the second.
        const float u = (x + 0.5f) * 64 / side - 0.5f, v = (y + 0.5f) * 64 / side - 0.5f;
        const int x0 = u < 0 ? 0 : static_cast<int>(u), y0 = v < 0 ? 0 : static_cast<int>(v);
        // The second texel stops at 63, the last row or column, which keeps the read inside the 64
        // x 64 array.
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

// --- report

const std::string kEvent =
    R"({"event_name":"enter_room","event_timestamp":1767052800,"public_properties":"{\"uid\":7}",)"
    R"("event_properties":{"property1":7,"property2":"table 12"}})";

// A scratch folder with the engine's folders configured, the log quiet, and the dev server's HTTP side.
class ReportSetting {
 public:
  // The process id in the folder name keeps runs of different processes apart. The server is
  // started last, and url() asks it for its port instead of assuming one.
  ReportSetting()
      : dir_(std::filesystem::temp_directory_path() / ("tabla-bench-report-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
    engine::Log::SetStderrSink(false);
    tabla::Logger::SetLevel(tabla::LogLevel::WarningLevel);
    engine::Application::Configure({dir_ / "app", dir_ / "data", dir_ / "cache"}, engine::Platform::Desktop);
    http_.Start(0);
  }
  // A database kept in dir() must be closed by now. A local declared after the setting is
  // destroyed before it, which gives that order.
  ~ReportSetting() { std::filesystem::remove_all(dir_); }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(http_.port()) + "/echo"; }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  tabla::devserver::HttpSide http_;
};

void BM_Analytics_report(benchmark::State& state) {
  using Lumeno::Rumtime::LumenoAnalyse::LumenoAnalyseSystem;
  ReportSetting setting;
  // Declared after the setting, so it is gone before the folder is removed.
  engine::Preferences prefs(setting.dir() / "prefs.sqlite");
  engine::PlayerPrefs::Bind(&prefs);
  auto channel = std::make_shared<tabla::ChannelData>();
  // This name is also the key of the URL table passed to SetAppEventReportUrlDic below; change
  // both together.
  channel->AppName = "Tabla";
  tabla::AppData::SetChannelData(channel);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  LumenoAnalyseSystem::Reset();
  LumenoAnalyseSystem::SetAppEventReportUrlDic(R"({"Tabla":")" + setting.url() + R"("})");
  for (auto _ : state) {
    LumenoAnalyseSystem::ReportEvent(kEvent);
    // The end of a report is read from the stored preferences, not from the request, so the
    // measured time runs until the cache entry has been deleted.
    while (engine::PlayerPrefs::HasKey(LumenoAnalyseSystem::kCacheKey)) {
      world.web().WaitForDelivery(std::chrono::milliseconds(5));
      world.Step();
    }
  }
  // The reporter, the channel data and the preferences binding are process-wide. They are taken
  // back here, while prefs and world still exist, so that nothing set up for this run reaches the
  // next benchmark.
  LumenoAnalyseSystem::Reset();
  tabla::AppData::SetChannelData(nullptr);
  engine::PlayerPrefs::Bind(nullptr);
}
BENCHMARK(BM_Analytics_report)->Name("BM_Analytics/report")->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_Baseline_report(benchmark::State& state) {
  ReportSetting setting;
  sqlite3* db = nullptr;
  sqlite3_open((setting.dir() / "events.sqlite").c_str(), &db);
  // The insert below runs outside a transaction, so each one commits by itself and, with FULL,
  // syncs to disk within its own iteration.
  sqlite3_exec(db, "PRAGMA synchronous=FULL; CREATE TABLE events(body TEXT)", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO events VALUES(?)", -1, &insert, nullptr);
  engine::World world(engine::WorldOptions{.virtual_clock = true});
  for (auto _ : state) {
    // SQLITE_STATIC makes SQLite use the text without copying it, which holds because kEvent
    // outlives the statement. Binding is allowed again in the next iteration only because of the
    // reset after the step.
    sqlite3_bind_text(insert, 1, kEvent.data(), static_cast<int>(kEvent.size()), SQLITE_STATIC);
    if (sqlite3_step(insert) != SQLITE_DONE) state.SkipWithError("insert failed");
    sqlite3_reset(insert);
    auto request = engine::WebRequest::Post(setting.url(), kEvent, "application/json");
    request->Send();
    while (!request->isDone()) {
      world.web().WaitForDelivery(std::chrono::milliseconds(5));
      world.Step();
    }
    if (request->result() != engine::WebResult::Success) state.SkipWithError("request failed");
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has an
  // unfinalized statement.
  sqlite3_finalize(insert);
  sqlite3_close(db);
}
BENCHMARK(BM_Baseline_report)->Name("BM_Baseline/report")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
