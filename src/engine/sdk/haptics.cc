/*
 * Simulates clip playback without a player: a clip is a duration and a start time on the game
 * clock, and its position is the difference between now and that start. Play fills these in the
 * shared State and raises the listeners, Tick ends the clip from a frame hook, and Seek and Loop
 * only move the start time. Public actions journal themselves before they change anything.
 */
#include "engine/sdk/haptics.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/java/fixture.h"
#include "engine/java/journal.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"

namespace engine::sdk {
namespace {

using Json = nlohmann::ordered_json;

struct State {
  HapticPreset fallback = HapticPreset::None;
  bool playing = false;
  bool loop = false;
  double duration = 0;
  double started_at = 0;  // game time of play time 0
  float level = 1, shift = 0;
  Delegate<void()> loaded, started, stopped;
  bool hooked = false;
};

State& S() {
  static State state;
  return state;
}

void Record(const char* method, Json args) {
  java::Journal::Global().Add({"sdk", "Haptics", method, std::move(args), Json{{"type", "void"}}});
}

Json Float(float v) {
  return Json{{"type", "float"}, {"value", v}};
}

// Without a world the clock stands at 0, so a clip started then makes no progress.
double Now() {
  return World::Current() ? Time::time() : 0;
}

double LastTime(const nlohmann::json& list) {
  double last = 0;
  if (!list.is_array()) return last;
  for (const auto& p : list)
    if (p.is_object() && p.contains("time") && p["time"].is_number()) last = std::max(last, p["time"].get<double>());
  return last;
}

void StopPlaying(bool notify) {
  State& s = S();
  if (!s.playing) return;
  // Cleared before the listeners run, so they see IsPlaying() false and a nested Stop raises
  // nothing more.
  s.playing = false;
  if (notify) s.stopped.InvokeLogged("in a haptics playback-stopped listener");
}

// Every frame: ends a clip that has played through.
void Tick(World&) {
  State& s = S();
  if (!s.playing || s.loop) return;
  if (Now() - s.started_at >= s.duration) {
    Record("PlaybackEnded", Json::array());
    StopPlaying(true);
  }
}

// The flag keeps Tick registered once, however many clips are played.
void Hook() {
  if (S().hooked) return;
  S().hooked = true;
  World::AddFrameHook(FramePhase::kInput, &Tick);
}

}  // namespace

// The names must stay in the order of the enum, whose value is the index.
const char* HapticPresetName(HapticPreset preset) {
  static const char* names[] = {"Selection",    "Success",     "Warning",     "Failure",    "LightImpact",
                                "MediumImpact", "HeavyImpact", "RigidImpact", "SoftImpact", "None"};
  return names[static_cast<int>(preset)];
}

bool Haptics::Play(const std::string& clip_json) {
  // With exceptions off, malformed text yields a discarded value, which the next check rejects.
  nlohmann::json clip = nlohmann::json::parse(clip_json, nullptr, false);
  nlohmann::json envelopes;
  const nlohmann::json::json_pointer path("/signals/continuous/envelopes");
  if (!clip.is_discarded() && clip.is_object() && clip.contains(path)) envelopes = clip[path];
  if (!envelopes.is_object()) {
    Log::Warning("Haptics: the clip is not a haptic clip");
    return false;
  }
  State& s = S();
  const double duration = std::max(LastTime(envelopes.value("amplitude", nlohmann::json())),
                                   LastTime(envelopes.value("frequency", nlohmann::json())));
  Record("Play", Json::array({Json{{"type", "clip"}, {"value", fmt::format("{} bytes, {} s", clip_json.size(), duration)}}}));
  // The clip is valid here, so the result is true, but no listener is called.
  if (!java::Fixture::Global().FactBool("hapticClips", true)) {
    Record("PlayPreset", Json::array({Json{{"type", "preset"}, {"value", HapticPresetName(s.fallback)}}}));
    return true;
  }
  Hook();
  // The old clip's stop is raised before the new duration is stored. Listeners of the loaded event
  // still see nothing playing, and those of the started event see the clip at time 0.
  StopPlaying(true);
  s.duration = duration;
  s.loaded.InvokeLogged("in a haptics clip-changed listener");
  s.playing = true;
  s.started_at = Now();
  s.started.InvokeLogged("in a haptics playback-started listener");
  return true;
}

void Haptics::SetFallbackPreset(HapticPreset preset) {
  Record("SetFallbackPreset", Json::array({Json{{"type", "preset"}, {"value", HapticPresetName(preset)}}}));
  S().fallback = preset;
}

HapticPreset Haptics::fallbackPreset() {
  return S().fallback;
}

bool Haptics::IsPlaying() {
  return S().playing;
}

void Haptics::Loop(bool enabled) {
  Record("Loop", Json::array({Json{{"type", "boolean"}, {"value", enabled}}}));
  State& s = S();
  if (s.loop && !enabled && s.playing && s.duration > 0) {
    // Looping ends: the clip plays out from where it is in its current round.
    double t = Now() - s.started_at;
    // With a duration of 2 and 5 seconds elapsed, the position becomes 1 and the clip ends a
    // second later. Left at 5, it would end in the next frame.
    s.started_at = Now() - std::fmod(t, s.duration);
  }
  s.loop = enabled;
}

void Haptics::Seek(float time) {
  Record("Seek", Json::array({Float(time)}));
  // At game time 10, Seek(0.5) sets the start to 9.5. Times outside the clip are clamped to its
  // ends.
  S().started_at = Now() - std::clamp<double>(time, 0, S().duration);
}

void Haptics::Stop() {
  Record("Stop", Json::array());
  StopPlaying(true);
}

void Haptics::SetClipLevel(float level) {
  Record("SetClipLevel", Json::array({Float(level)}));
  S().level = level;
}

void Haptics::SetFrequencyShift(float shift) {
  Record("SetFrequencyShift", Json::array({Float(shift)}));
  S().shift = shift;
}

void Haptics::PlayEmphasis(float amplitude, float frequency) {
  Record("PlayEmphasis", Json::array({Float(amplitude), Float(frequency)}));
}

float Haptics::clipLevel() {
  return S().level;
}

float Haptics::frequencyShift() {
  return S().shift;
}

float Haptics::playTime() {
  State& s = S();
  if (!s.playing) return 0;
  double t = Now() - s.started_at;
  // The cap covers the moment between the clip's end and the Tick that notices it.
  return static_cast<float>(s.loop && s.duration > 0 ? std::fmod(t, s.duration) : std::min(t, s.duration));
}

Delegate<void()>& Haptics::LoadedClipChanged() {
  return S().loaded;
}

Delegate<void()>& Haptics::PlaybackStarted() {
  return S().started;
}

Delegate<void()>& Haptics::PlaybackStopped() {
  return S().stopped;
}

void Haptics::Reset() {
  // The frame hook outlives a reset, so forgetting it would register Tick twice.
  bool hooked = S().hooked;
  S() = State();
  S().hooked = hooked;
}

}  // namespace engine::sdk
