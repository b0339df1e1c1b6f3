// WAV (RIFF WAVE) files to and from audio clips.
//
// Reading takes PCM of 8 (unsigned), 16, 24 and 32 bits and IEEE float of 32 and 64 bits, plain or
// WAVE_FORMAT_EXTENSIBLE, any channel count an AudioClip allows. Integer samples become floats in
// [-1, 1) by dividing by 2^(bits - 1); non-finite float samples read as 0. Every size in the file is
// checked against the bytes really there: a chunk running past the RIFF end, a RIFF size past the
// file's end, a missing or short fmt chunk, data before fmt, a data size that is not a whole number
// of frames, an empty data chunk, or an unsupported format is an error, never an overread.
//
// Writing produces 16-bit PCM: each sample clamped to [-1, 1], times 32768, rounded, clamped to the
// 16-bit range (NaN writes 0), so 16-bit audio survives a load and save unchanged.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/audio_clip.h"

namespace engine {

struct WavAudio {
  int channels = 0;
  int frequency = 0;
  int bits_per_sample = 0;
  bool is_float = false;
  std::vector<float> samples;  // interleaved
};

// On failure *audio is untouched and *error says why.
bool DecodeWav(std::span<const uint8_t> bytes, WavAudio* audio, std::string* error);

// A clip named `name` holding the file's samples; nullptr on failure with *error set.
std::shared_ptr<AudioClip> LoadWav(std::span<const uint8_t> bytes, std::string* error, std::string name = "");
inline std::shared_ptr<AudioClip> LoadWav(std::string_view bytes, std::string* error, std::string name = "") {
  return LoadWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), error,
                 std::move(name));
}

// A 16-bit PCM WAV file of interleaved samples (a trailing partial frame is dropped).
std::vector<uint8_t> EncodeWav(std::span<const float> interleaved, int channels, int frequency);
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine
