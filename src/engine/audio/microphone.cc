/*
 * Simulates microphone capture by filling clips on demand. Start adds a Capture to the one shared
 * state, and Sync later works out from the clock how many samples are due and fetches them from
 * the current source. Position and recording queries go through Find, which syncs first; End and
 * UseNone sync once more before they drop a capture. No thread runs here, so a clip gets no new
 * samples between these calls.
 */
#include "engine/audio/microphone.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/microphone_source.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "engine/storage/settings.h"

namespace engine {
namespace {

struct Capture {
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  double start_time = 0;
  int64_t heard = 0;  // samples the capture has heard so far (beyond the clip's length when looping)
};

// A fresh object is the default setup, which is what Reset assigns. source is never null, so Sync
// uses it unchecked, and captures are keyed by resolved device names.
struct MicrophoneState {
  MicrophoneConfig config;
  bool none = false;
  std::shared_ptr<const MicrophoneSource> source = std::make_shared<MicrophoneSource>();
  std::function<bool()> permission;
  std::map<std::string, Capture, std::less<>> captures;
};

MicrophoneState& State() {
  static MicrophoneState state;
  return state;
}

double UnscaledNow() {
  World* world = World::Current();
  return world ? world->frame_time().unscaled_time : 0.0;
}

// The listed device a name means: the first device for an empty name; empty when there is none.
std::string Resolve(std::string_view device) {
  // devices() applies the none flag and the permission gate, so when either shuts the microphone
  // off no name resolves.
  const auto listed = Microphone::devices();
  if (listed.empty()) return {};
  if (device.empty()) return listed.front();
  return std::find(listed.begin(), listed.end(), device) != listed.end() ? std::string(device)
                                                                         : std::string();
}

// Brings the capture's clip up to the current time.
void Sync(Capture& c) {
  const int rate = c.clip->frequency();
  const int64_t length = c.clip->samples();
  // The small bias keeps whole-sample times (3 s at 16 kHz after 90 frames of 1/30 s) from landing
  // one sample short through rounding in the summed frame times.
  int64_t now = static_cast<int64_t>(std::floor((UnscaledNow() - c.start_time) * rate + 1e-6));
  now = std::max<int64_t>(now, 0);
  if (!c.loop) now = std::min(now, length);
  if (now <= c.heard) return;
  // Only the last lap is fetched, as older samples would be overwritten anyway. With a
  // 16000-sample looping clip, heard at 8000 and now at 40000, from is 24000, so 16000 samples go
  // in starting at clip position 8000.
  const int64_t from = std::max(c.heard, now - length);
  std::vector<float> heard(static_cast<size_t>(now - from));
  // from counts since the capture began, not within the clip, so a later lap asks for later sound.
  State().source->Fill(heard, from, rate);
  const int channels = c.clip->channels();
  std::vector<float> interleaved;
  const std::vector<float>* data = &heard;
  if (channels > 1) {
    interleaved.resize(heard.size() * static_cast<size_t>(channels));
    for (size_t i = 0; i < heard.size(); ++i)
      std::fill_n(interleaved.begin() + static_cast<std::ptrdiff_t>(i * channels), channels, heard[i]);
    data = &interleaved;
  }
  c.clip->SetData(data->data(), data->size(), static_cast<int>(from % length));
  c.heard = now;
}

Capture* Find(std::string_view device) {
  auto& captures = State().captures;
  auto it = captures.find(Resolve(device));
  // A capture whose device no longer resolves is neither found nor synced, though it stays in the
  // map.
  if (it == captures.end()) return nullptr;
  Sync(it->second);
  return &it->second;
}

}  // namespace

std::vector<std::string> Microphone::devices() {
  const MicrophoneState& s = State();
  if (s.none || (s.permission && !s.permission())) return {};
  return s.config.devices;
}

void Microphone::GetDeviceCaps(std::string_view device, int* min_frequency, int* max_frequency) {
  const bool known = !Resolve(device).empty();
  if (min_frequency) *min_frequency = known ? State().config.min_frequency : 0;
  if (max_frequency) *max_frequency = known ? State().config.max_frequency : 0;
}

std::shared_ptr<AudioClip> Microphone::Start(std::string_view device, bool loop, int length_sec,
                                             int frequency) {
  const std::string name = Resolve(device);
  if (name.empty()) {
    Log::Error(fmt::format("Microphone.Start: no microphone device '{}'", device));
    return nullptr;
  }
  if (length_sec < 1) {
    Log::Error(
        fmt::format("Microphone.Start: a capture of {} seconds; it must last at least 1 second", length_sec));
    return nullptr;
  }
  // Runs before the new clip is made, so the old capture ends even when Create then refuses.
  End(name);
  const int64_t samples = static_cast<int64_t>(length_sec) * frequency;
  std::string error;
  // Tested in 64 bits before the narrowing cast: 50000 seconds at 48000 Hz is 2400000000 samples,
  // above INT32_MAX.
  auto clip = samples > INT32_MAX
                  ? nullptr
                  : AudioClip::Create("Microphone", static_cast<int>(samples), 1, frequency, false, &error);
  if (!clip) {
    // The size test above leaves error empty, so its message is made here.
    if (error.empty()) error = fmt::format("{} seconds at {} Hz is too long a clip", length_sec, frequency);
    Log::Error("Microphone.Start: " + error);
    return nullptr;
  }
  State().captures[name] = Capture{clip, loop, UnscaledNow(), 0};
  return clip;
}

void Microphone::End(std::string_view device) {
  auto& captures = State().captures;
  // A given name is looked up as it is, so a capture can be ended after its device has left the
  // list. An empty name still needs the list.
  auto it = captures.find(device.empty() ? Resolve(device) : std::string(device));
  if (it == captures.end()) return;
  // Fills the clip up to this moment; whoever holds the clip keeps it after the erase.
  Sync(it->second);
  captures.erase(it);
}

bool Microphone::IsRecording(std::string_view device) {
  const Capture* c = Find(device);
  return c && (c->loop || c->heard < c->clip->samples());
}

int Microphone::GetPosition(std::string_view device) {
  const Capture* c = Find(device);
  if (!c) return 0;
  return static_cast<int>(c->loop ? c->heard % c->clip->samples() : c->heard);
}

void Microphone::Configure(MicrophoneConfig config) {
  State().config = std::move(config);
}

void Microphone::ConfigureFromSettings(const Settings& settings, const std::filesystem::path& app_folder) {
  MicrophoneConfig config;
  // Read into a local first, so a wrong type in the list or the rates throws before the current
  // configuration changes.
  config.devices = settings.GetStringList("audio.microphones", config.devices);
  config.min_frequency = static_cast<int>(settings.GetInt("audio.microphoneMinFrequency", 0));
  config.max_frequency = static_cast<int>(settings.GetInt("audio.microphoneMaxFrequency", 0));
  Configure(std::move(config));
  const std::filesystem::path wav = settings.GetString("audio.microphoneWav");
  if (!wav.empty()) UseWav(wav.is_absolute() ? wav : app_folder / wav);
}

bool Microphone::UseWav(const std::filesystem::path& path) {
  auto bytes = files::TryReadBytes(path);
  std::string error = "cannot read the file";
  std::shared_ptr<const MicrophoneSource> source;
  if (bytes) {
    source =
        MicrophoneSource::FromWav(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()),
                                  path.filename().string(), &error);
  }
  if (!source) {
    Log::Error(fmt::format("Microphone: '{}' is not a WAV file it can hear ({}); it goes on hearing {}",
                           path.string(), error, source_name()));
    return false;
  }
  State().source = std::move(source);
  // Also undoes an earlier UseNone, so the devices can be listed again.
  State().none = false;
  return true;
}

void Microphone::UseSilence() {
  State().source = std::make_shared<MicrophoneSource>();
  State().none = false;
}

void Microphone::UseNone() {
  for (auto& [name, capture] : State().captures) Sync(capture);
  State().captures.clear();
  State().none = true;
}

std::string Microphone::source_name() {
  // The flag comes first because UseNone leaves the old source in place.
  return State().none ? "none" : State().source->name();
}

void Microphone::SetPermissionGate(std::function<bool()> granted) {
  State().permission = std::move(granted);
}

void Microphone::Reset() {
  // Drops captures without a sync, so their clips keep only what earlier calls filled in.
  State() = MicrophoneState();
}

}  // namespace engine
