// Voice messages beside Speex's own tools, on 60 s of a voice-like signal.
//
// BM_Voice/encode/{nb,wb,uwb}: a 60 s recording through the host: the microphone stand-in hearing the
// WAV file under the virtual clock, the capture's chunking, the accumulator, the encoder, the record
// list and its hand-over to the scripts (1,800 frames of a host whose scripts do nothing), beside
// BM_Baseline/encode/<mode>: speexenc with the same options (quality 4, complexity 2) on the same WAV
// file, started per iteration. BM_Voice/decode/wb: Decode of a record list of speexenc's 60 s of frames
// into the player's clip, beside BM_Baseline/decode/wb: speexdec --no-enh on speexenc's file. Wall
// time; the counter "rtf" is seconds of audio per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/host_composition.h"
#include "core/app/tabla_client.h"
#include "core/modules/native_module.h"
#include "engine/assets/wav.h"
#include "engine/audio/microphone.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/player/app_player.h"
#include "engine/scene/world.h"
#include "spawn.h"
#include "voice/microphone_input_device.h"
#include "voice/microphone_manager.h"

namespace {

namespace voice = tabla::voice;
namespace files = engine::files;
constexpr int kSeconds = 60;
const std::filesystem::path kFolder = std::filesystem::temp_directory_path() / "tabla-bench-voice";
const std::string kPeer = std::string(TABLA_SOURCE_DIR) + "/tests/voice/peers/speex_peer.py";

struct Mode {
  const char* name;
  int rate;
  int level;  // SetMicphoneRecordingMode
  const char* flag;
};
constexpr Mode kModes[] = {{"nb", 8000, 1, "-n"}, {"wb", 16000, 2, "-w"}, {"uwb", 32000, 3, "-u"}};

using tabla::bench::Spawn;

// 60 s of the tests' signal at the mode's rate (4 s from the peer, repeated); empty on failure.
std::filesystem::path SignalWav(const Mode& mode) {
  const auto path = kFolder / (std::string(mode.name) + ".wav");
  if (files::IsFile(path)) return path;
  files::CreateDirectories(kFolder);
  const auto piece = kFolder / (std::string(mode.name) + "-4s.wav");
  if (!Spawn({"python3", kPeer, "signal", std::to_string(mode.rate), "4", piece.string()})) return {};
  const std::string bytes = files::ReadBytes(piece);
  engine::WavAudio audio;
  std::string error;
  if (!engine::DecodeWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &audio,
                         &error))
    return {};
  std::vector<float> signal;
  for (int i = 0; i < kSeconds / 4; ++i)
    signal.insert(signal.end(), audio.samples.begin(), audio.samples.end());
  const auto wav = engine::EncodeWav(signal, 1, mode.rate);
  files::WriteBytes(path, std::string_view(reinterpret_cast<const char*>(wav.data()), wav.size()));
  return path;
}

// The host on a copy of the demo app whose scripts do nothing, run to its scripts' start, with the
// voice objects made. Its registered id keeps the finished message away from the demo's handler.
class VoiceHost {
 public:
  VoiceHost() {
    engine::Log::SetStderrSink(false);
    const auto app = kFolder / "app";
    files::RemoveAll(app);
    files::Copy(std::filesystem::path(TABLA_SOURCE_DIR) / "examples/demo", app);
    files::WriteText(
        app / "content/Assets/Scripts_lua/Main.lua",
        "LuaAPI = { Tcp = {}, Http = {}, Native = {}, UI = {} }\n"
        "function Main() end\nfunction LuaAPI.GameUpdate() end\nfunction LuaAPI.Tcp.OnStart() end\n"
        "function LuaAPI.Native.OnNotify() end\n");
    tabla::ComposeHost();
    tabla::TablaClient::ResetProcessState();
    engine::PlayerOptions options;
    options.app = app;
    options.data = kFolder / "data";
    options.cache = kFolder / "cache";
    options.platform = engine::Platform::Desktop;
    options.virtual_clock = true;
    player_ = std::make_unique<engine::AppPlayer>(options);
    player_->LoadFirstScene();
    for (int i = 0; i < 600 && !native(); ++i) player_->Tick();
    for (int i = 0; i < 30; ++i) player_->Tick();
    if (native()) native()->RegisterOperationType("OnRecordingFinish", "bench.voice");
    engine::Log::SetEnabled(false);
    manager_ = voice::MicrophoneManager::Instance();
    manager_->PacketLoss = -1;
    manager_->SetMaxRecordingTime(kSeconds + 1);
  }
  ~VoiceHost() {
    player_->world().Shutdown();
    player_.reset();
    engine::Log::SetEnabled(true);
  }
  bool ready() const { return native() != nullptr; }
  voice::MicrophoneManager& manager() { return *manager_; }

  void Record(int level) {
    manager_->SetMicphoneRecordingMode(level);
    manager_->TryStartRecording();
    for (int i = 0; i < kSeconds * 30; ++i) player_->world().Step();
    manager_->FinishRecording();
  }

 private:
  static tabla::NativeModule* native() {
    auto* root = tabla::TablaClient::Instance();
    return root ? root->FindModule<tabla::NativeModule>("NativeModule") : nullptr;
  }
  std::unique_ptr<engine::AppPlayer> player_;
  voice::MicrophoneManager* manager_ = nullptr;
};

void SetRate(benchmark::State& state) {
  state.counters["rtf"] = benchmark::Counter(
      static_cast<double>(kSeconds) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Voice_encode(benchmark::State& state, const Mode& mode) {
  const auto wav = SignalWav(mode);
  if (wav.empty()) return state.SkipWithError("no test signal (python3 and the peer script are needed)");
  VoiceHost host;
  if (!host.ready()) return state.SkipWithError("the host did not start");
  engine::Microphone::UseWav(wav);
  for (auto _ : state) host.Record(mode.level);
  SetRate(state);
}

void BM_Baseline_encode(benchmark::State& state, const Mode& mode) {
  const auto wav = SignalWav(mode);
  if (wav.empty()) return state.SkipWithError("no test signal (python3 and the peer script are needed)");
  const auto spx = kFolder / (std::string(mode.name) + ".spx");
  for (auto _ : state) {
    if (!Spawn({"speexenc", "--quality", "4", "--comp", "2", mode.flag, wav.string(), spx.string()}))
      return state.SkipWithError("speexenc failed");
  }
  SetRate(state);
}

// speexenc's frames of the 60 s wideband signal, as a record list and as its .spx file.
bool WidebandFrames(std::vector<uint8_t>* list, std::filesystem::path* spx) {
  const auto wav = SignalWav(kModes[1]);
  if (wav.empty() || !Spawn({"python3", kPeer, "encode", wav.string(), "-w", "0", kFolder.string()}))
    return false;
  *spx = kFolder / "out.spx";
  std::istringstream lines(files::ReadText(kFolder / "packets.txt"));
  uint64_t index = 0;
  for (std::string line; std::getline(lines, line); ++index) {
    list->push_back(static_cast<uint8_t>(10 + line.size() / 2));
    for (int b = 0; b < 8; ++b) list->push_back(static_cast<uint8_t>(index >> (8 * b)));
    list->push_back(16);
    for (size_t i = 0; i + 1 < line.size(); i += 2)
      list->push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
  }
  return true;
}

void BM_Voice_decode(benchmark::State& state) {
  std::vector<uint8_t> list;
  std::filesystem::path spx;
  if (!WidebandFrames(&list, &spx)) return state.SkipWithError("no speexenc frames");
  VoiceHost host;
  if (!host.ready()) return state.SkipWithError("the host did not start");
  for (auto _ : state) benchmark::DoNotOptimize(host.manager().Decode(kSeconds + 1, list));
  SetRate(state);
}

void BM_Baseline_decode(benchmark::State& state) {
  std::vector<uint8_t> list;
  std::filesystem::path spx;
  if (!WidebandFrames(&list, &spx)) return state.SkipWithError("no speexenc frames");
  const auto raw = kFolder / "decoded.raw";
  for (auto _ : state) {
    if (!Spawn({"speexdec", "--no-enh", spx.string(), raw.string()}))
      return state.SkipWithError("speexdec failed");
  }
  SetRate(state);
}

}  // namespace

BENCHMARK_CAPTURE(BM_Voice_encode, nb, kModes[0])
    ->Name("BM_Voice/encode/nb")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline_encode, nb, kModes[0])
    ->Name("BM_Baseline/encode/nb")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Voice_encode, wb, kModes[1])
    ->Name("BM_Voice/encode/wb")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline_encode, wb, kModes[1])
    ->Name("BM_Baseline/encode/wb")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Voice_encode, uwb, kModes[2])
    ->Name("BM_Voice/encode/uwb")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Baseline_encode, uwb, kModes[2])
    ->Name("BM_Baseline/encode/uwb")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Voice_decode)->Name("BM_Voice/decode/wb")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_decode)->Name("BM_Baseline/decode/wb")->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
