/*
 * Plays haptic clips along two paths. PlayHapticClip reads a clip's text from the asset package,
 * parses it, keeps the parsed data in the component's fields and hands the text to Haptics; the
 * package is initialised by the coroutine that Start launches. The calls of VibrationsManager go
 * straight to Haptics and need no component, while its three static events are forwarded from
 * Haptics only between Awake and OnDestroy, which attach and detach the listeners.
 */
#include "platform/services/vibrations.h"

#include <stdexcept>

#include "core/links/content_links.h"
#include "engine/base/exception_text.h"
#include "engine/base/log.h"
#include "engine/scene/type_registry.h"
#include "engine/sdk/haptics.h"

namespace tabla {

using engine::sdk::Haptics;
using LumenoVibrations::Runtime::HapticConfig;

void VibrationsEffectShowLua::RegisterType() {
  engine::TypeRegistry::AddComponent<VibrationsEffectShowLua>();
  engine::TypeRegistry::AddComponent<VibrationsManager>();
}

void VibrationsEffectShowLua::Start() {
  StartCoroutine(InitAssetPackage(), "VibrationsEffectShowLua.InitAssetPackage");
}

engine::Routine VibrationsEffectShowLua::InitAssetPackage() {
  std::string error;
  try {
    co_await VersionManagerLink::Get().Init();
  } catch (...) {
    error = engine::ExceptionText(std::current_exception());
  }
  if (error.empty())
    engine::Log::Info("VibrationsEffectShowLua: the asset package is ready");
  else
    engine::Log::Error("VibrationsEffectShowLua: the asset package failed to start: " + error);
}

void VibrationsEffectShowLua::PlayHapticClip(const std::string& clipName) {
  const std::string path = hapticClipFolder + clipName + ".haptic";
  // The old asset goes before any check, so a failed load leaves hapticAsset empty, while the
  // lists, _hapticConfig and _playDuration still describe the previous clip.
  ReleaseHaptic();
  VersionManagerLink& package = VersionManagerLink::Get();
  if (!package.Contains(path)) {
    engine::Log::Error("hapticAsset " + path + " not found!");
    return;
  }
  hapticAsset = package.LoadTextAsset(path);
  if (!hapticAsset) {
    engine::Log::Error("HapticClip " + clipName + " not found!");
    return;
  }
  HapticConfig clip = HapticConfig::Parse(*hapticAsset);
  const auto& envelopes = clip.signals.continuous.envelopes;
  if (envelopes.amplitude.empty() || envelopes.frequency.empty())
    throw std::invalid_argument("HapticClip " + clipName + " has no amplitude or no frequency points");
  // The lists are copied before clip is moved from, because envelopes refers into clip.
  amplitudeList = envelopes.amplitude;
  frequencyList = envelopes.frequency;
  _hapticConfig = std::move(clip);
  _playTime = 0;
  const float amplitudeEnd = amplitudeList.back().time, frequencyEnd = frequencyList.back().time;
  // The longer envelope sets the duration: amplitude points ending at 1.2 and frequency points
  // ending at 0.8 give 1.2.
  _playDuration = amplitudeEnd > frequencyEnd ? amplitudeEnd : frequencyEnd;
  Haptics::SetFallbackPreset(engine::sdk::HapticPreset::LightImpact);
  engine::Log::Info("kvwpx Start Play haptic clip " + clipName);
  Haptics::Play(*hapticAsset);
}

void VibrationsManager::Awake() {
  // The lambdas reach the static delegates when they fire, so listeners added after Awake are
  // called too. The returned handles are kept because OnDestroy removes by them.
  loaded_ = engine::Delegate<void()>::BindCallable([] { LoadedClipChanged.InvokeLogged("in a LoadedClipChanged listener"); });
  started_ = engine::Delegate<void()>::BindCallable([] { PlaybackStarted.InvokeLogged("in a PlaybackStarted listener"); });
  stopped_ = engine::Delegate<void()>::BindCallable([] { PlaybackStopped.InvokeLogged("in a PlaybackStopped listener"); });
  Haptics::LoadedClipChanged().Add(loaded_);
  Haptics::PlaybackStarted().Add(started_);
  Haptics::PlaybackStopped().Add(stopped_);
}

void VibrationsManager::OnDestroy() {
  Haptics::LoadedClipChanged().Remove(loaded_);
  Haptics::PlaybackStarted().Remove(started_);
  Haptics::PlaybackStopped().Remove(stopped_);
}

bool VibrationsManager::PlayVibration(const std::string& clip) {
  // The argument is the clip's text, as in PlayHapticClip's last call, not a name to look up in
  // the package.
  return Haptics::Play(clip);
}
bool VibrationsManager::IsPlaying() {
  return Haptics::IsPlaying();
}
void VibrationsManager::Loop(bool enabled) {
  Haptics::Loop(enabled);
}
void VibrationsManager::Seek(float time) {
  Haptics::Seek(time);
}
void VibrationsManager::StopVibration() {
  Haptics::Stop();
}

}  // namespace tabla
