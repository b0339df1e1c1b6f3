// AudioInputDeviceBase: a component that records audio and tells its listeners: OnAudioBufferReady
// (samples, sample rate) for each chunk, OnRecordingStart, OnRecordingEnd (length in seconds) and
// OnNoRecordingPerimission. Each event is raised only when it has listeners, and each listener runs
// on its own: one that throws is logged and the others still run.
#pragma once

#include <span>
#include <utility>

#include "engine/base/delegate.h"
#include "engine/scene/component.h"

namespace tabla::voice {

class AudioInputDeviceBase : public engine::Component {
 public:
  using AudioBufferReadyHandler = engine::Delegate<void(std::span<const float> samples, int frequency)>;
  using AudioIntHandler = engine::Delegate<void(int length)>;
  using AudioStateHandler = engine::Delegate<void()>;

  AudioBufferReadyHandler OnAudioBufferReady;
  AudioIntHandler OnRecordingEnd;
  AudioStateHandler OnRecordingStart;
  AudioStateHandler OnNoRecordingPerimission;

  virtual void StartRecording() = 0;
  virtual void StopRecording() = 0;

 protected:
  template <class D, class... A>
  void Raise(const D& event, const char* name, const A&... args) {
    if (event.empty()) return;
    for (const auto& listener : event.listeners()) {
      try {
        listener->Invoke(args...);
      } catch (const std::exception& e) {
        LogListenerError(name, e.what());
      }
    }
  }

 private:
  void LogListenerError(const char* event, const char* what) const;
};

}  // namespace tabla::voice
