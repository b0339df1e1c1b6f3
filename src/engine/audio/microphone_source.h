// MicrophoneSource: what the headless microphone hears. Either silence or the samples of a WAV file
// (mixed down to mono), heard from the start of each capture; after the file's end it is silent.
//
// Fill() gives the samples at a capture rate: sample i is the file's signal at i / rate seconds,
// linearly interpolated between the file's samples when the rates differ (the exact samples when they
// match). Immutable once made, so a capture may keep reading it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class MicrophoneSource {
 public:
  // Silence.
  MicrophoneSource() = default;
  // Null with *error set when the bytes are not a WAV file the engine reads.
  static std::shared_ptr<const MicrophoneSource> FromWav(std::span<const uint8_t> bytes, std::string name,
                                                         std::string* error);

  // Writes the samples first, first + 1, ... at `rate` into out.
  void Fill(std::span<float> out, int64_t first, int rate) const;

  // "silence" or the file's name.
  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  const std::vector<float>& samples() const { return mono_; }

 private:
  std::string name_ = "silence";
  int frequency_ = 0;
  std::vector<float> mono_;
};

}  // namespace engine
