// The zip helpers beside Info-ZIP's zip and unzip, on 1,000 files of 16 KB of text-like bytes.
//
// BM_Zip/pack_1000x16KB: ZipUtils.CompressFileGZip of the folder, beside BM_Baseline/pack_1000x16KB:
// `zip -9 -q -r` of the same folder (started per iteration, the archive removed before each).
// BM_Zip/unpack_1000x16KB: ZipUtils.DecompressFileGZip of zip's archive into a folder that already
// holds the files, beside BM_Baseline/unpack_1000x16KB: `unzip -q -o` of it into the same kind of
// folder. Wall time.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "content/zip/zip_utils.h"
#include "engine/base/files.h"
#include "spawn.h"

namespace {

namespace fs = std::filesystem;
const fs::path kFolder = fs::temp_directory_path() / "tabla-bench-zip";
const fs::path kInput = kFolder / "in";
const fs::path kArchive = kFolder / "baseline.zip";

using tabla::bench::Spawn;

// 1,000 files of 16 KB: words drawn from a small vocabulary, so that deflate has work to do.
bool MakeInput() {
  static const bool made = [] {
    fs::remove_all(kFolder);
    std::mt19937 random(7);
    const std::vector<std::string> words = {"card ", "table ", "bet ",  "dice ",
                                            "reel ", "win ",   "0x3f ", "\n"};
    for (int i = 0; i < 1000; ++i) {
      std::string text;
      while (text.size() < 16 * 1024)
        text += words[random() % words.size()] + std::to_string(random() % 1000);
      text.resize(16 * 1024);
      engine::files::WriteBytes(kInput / ("d" + std::to_string(i % 10)) / ("f" + std::to_string(i) + ".txt"),
                                text);
    }
    return Spawn({"zip", "-9", "-q", "-r", kArchive.string(), "."}, kInput);
  }();
  return made;
}

void SetItems(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * 1000);
  state.SetBytesProcessed(state.iterations() * 1000 * 16 * 1024);
}

void BM_Zip_pack(benchmark::State& state) {
  if (!MakeInput()) return state.SkipWithError("zip failed");
  const fs::path out = kFolder / "ours.zip";
  for (auto _ : state)
    if (!tabla::ZipUtils::CompressFileGZip(kInput.string(), out.string()))
      return state.SkipWithError("pack failed");
  SetItems(state);
}

void BM_Baseline_pack(benchmark::State& state) {
  if (!MakeInput()) return state.SkipWithError("zip failed");
  const fs::path out = kFolder / "theirs.zip";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(out);
    state.ResumeTiming();
    if (!Spawn({"zip", "-9", "-q", "-r", out.string(), "."}, kInput))
      return state.SkipWithError("zip failed");
  }
  SetItems(state);
}

void BM_Zip_unpack(benchmark::State& state) {
  if (!MakeInput()) return state.SkipWithError("zip failed");
  const fs::path out = kFolder / "ours";
  for (auto _ : state)
    if (tabla::ZipUtils::DecompressFileGZip(kArchive.string(), out.string()) !=
        tabla::DecompressReturnCode::OK)
      return state.SkipWithError("unpack failed");
  SetItems(state);
}

void BM_Baseline_unpack(benchmark::State& state) {
  if (!MakeInput()) return state.SkipWithError("zip failed");
  const fs::path out = kFolder / "theirs";
  fs::create_directories(out);
  for (auto _ : state)
    if (!Spawn({"unzip", "-q", "-o", kArchive.string(), "-d", out.string()}, kFolder))
      return state.SkipWithError("unzip failed");
  SetItems(state);
}

}  // namespace

BENCHMARK(BM_Zip_pack)->Name("BM_Zip/pack_1000x16KB")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_pack)->Name("BM_Baseline/pack_1000x16KB")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip_unpack)->Name("BM_Zip/unpack_1000x16KB")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_unpack)
    ->Name("BM_Baseline/unpack_1000x16KB")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
