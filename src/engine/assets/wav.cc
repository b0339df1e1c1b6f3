/*
 * Turns RIFF WAVE bytes into interleaved float samples and back. DecodeWav walks the chunks, has
 * ParseFormat check the fmt chunk, remembers the data chunk, and after the size checks converts
 * each sample with SampleAt. The order matters: SampleAt handles just the widths ParseFormat
 * accepts, and the frame count is a division by the block align it checked. LoadWav puts the
 * decoded samples into an AudioClip, and EncodeWav builds a 44-byte header and a PCM body through
 * the Put helpers.
 */
#include "engine/assets/wav.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The GUID of an extensible format is its format code followed by these bytes.
constexpr uint8_t kExtensibleGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

uint16_t Le16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t Le32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// A chunk id fit to appear in an error message.
std::string ChunkName(const uint8_t* id) {
  std::string name;
  for (int i = 0; i < 4; ++i) name += (id[i] >= 0x20 && id[i] < 0x7F) ? static_cast<char>(id[i]) : '?';
  return name;
}

// Kept as ints so that channels * bits cannot wrap at 16 bits. After ParseFormat succeeds, code is
// PCM or float, never the extensible marker.
struct Format {
  uint16_t code = 0;
  int channels = 0;
  int frequency = 0;
  int block_align = 0;
  int bits = 0;
};

// Returns a message on failure and nullopt on success. A failure can leave *format half filled, so
// DecodeWav parses into a local and keeps it only on success.
std::optional<std::string> ParseFormat(std::span<const uint8_t> body, Format* format) {
  if (body.size() < 16) return fmt::format("fmt chunk is {} bytes, at least 16 expected", body.size());
  format->code = Le16(&body[0]);
  format->channels = Le16(&body[2]);
  const uint32_t frequency = Le32(&body[4]);
  format->block_align = Le16(&body[12]);
  format->bits = Le16(&body[14]);
  if (format->code == kFormatExtensible) {
    // The sub-format GUID takes bytes 24 to 39, so 40 bytes must exist before the reads below.
    if (body.size() < 40) return fmt::format("extensible fmt chunk is {} bytes, 40 expected", body.size());
    if (std::memcmp(&body[26], kExtensibleGuidTail, sizeof kExtensibleGuidTail) != 0)
      return std::string("extensible fmt chunk has an unknown sub-format");
    format->code = Le16(&body[24]);
  }
  if (format->code != kFormatPcm && format->code != kFormatFloat)
    return fmt::format("format code {} is not supported (only PCM and IEEE float)", format->code);
  const bool bits_ok = format->code == kFormatPcm ? (format->bits == 8 || format->bits == 16 ||
                                                     format->bits == 24 || format->bits == 32)
                                                  : (format->bits == 32 || format->bits == 64);
  if (!bits_ok) return fmt::format("{} bits per sample is not supported for this format", format->bits);
  if (format->channels < 1 || format->channels > AudioClip::kMaxChannels)
    return fmt::format("{} channels is out of range (1 to {})", format->channels, AudioClip::kMaxChannels);
  // Compared while still unsigned: a rate of 2^31 or more would turn negative as an int.
  if (frequency < 1 || frequency > static_cast<uint32_t>(AudioClip::kMaxFrequency))
    return fmt::format("sample rate {} Hz is out of range", frequency);
  format->frequency = static_cast<int>(frequency);
  // Two channels of 24 bits must give 2 * 24 / 8 = 6. With at least 1 channel and 8 bits the
  // accepted value is never 0, so DecodeWav can divide by it.
  if (format->block_align != format->channels * format->bits / 8)
    return fmt::format("block align {} does not match {} channels of {} bits", format->block_align,
                       format->channels, format->bits);
  return std::nullopt;
}

float SampleAt(const uint8_t* p, const Format& format) {
  if (format.code == kFormatFloat) {
    if (format.bits == 64) {
      uint64_t bits = uint64_t{Le32(p)} | uint64_t{Le32(p + 4)} << 32;
      double value;
      std::memcpy(&value, &bits, sizeof value);
      return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    }
    const uint32_t bits = Le32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return std::isfinite(value) ? value : 0.0f;
  }
  switch (format.bits) {
    case 8:
      // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0 and 255 gives 127/128.
      return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
      return static_cast<int16_t>(Le16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of the word so that their sign bit becomes bit 31, and the
      // shift right by 8 then extends the sign. Bytes FF FF FF become 0xFFFFFF00, which is -256,
      // and then -1.
      const int32_t value =
          static_cast<int32_t>(uint32_t{p[0]} << 8 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 24);
      return static_cast<float>((value >> 8) / 8388608.0);
    }
    default:
      return static_cast<float>(static_cast<int32_t>(Le32(p)) / 2147483648.0);
  }
}

}  // namespace

bool DecodeWav(std::span<const uint8_t> bytes, WavAudio* audio, std::string* error) {
  auto fail = [error](std::string message) {
    if (error) *error = "WAV: " + message;
    return false;
  };
  if (bytes.size() < 12) return fail(fmt::format("{} bytes is too short for a RIFF header", bytes.size()));
  if (std::memcmp(&bytes[0], "RIFF", 4) != 0) return fail("not a RIFF file");
  if (std::memcmp(&bytes[8], "WAVE", 4) != 0) return fail("RIFF file is not WAVE");
  // The size field leaves out the first 8 bytes, so a 44-byte header with 100 bytes of data stores
  // 136 and ends at 144. 64 bits keep the addition from wrapping.
  const uint64_t riff_end = uint64_t{Le32(&bytes[4])} + 8;
  if (riff_end < 12 || riff_end > bytes.size())
    return fail(fmt::format("RIFF size says {} bytes but the file has {}", riff_end, bytes.size()));

  std::optional<Format> format;
  std::span<const uint8_t> data;
  bool have_data = false;
  size_t pos = 12;
  // The subtraction is unsigned and needs pos <= riff_end, which the lower bound of 12 and the
  // break below ensure. The first data chunk ends the walk, so what follows it is not read.
  while (riff_end - pos >= 8 && !have_data) {
    const uint8_t* id = &bytes[pos];
    const uint32_t size = Le32(&bytes[pos + 4]);
    const size_t body = pos + 8;
    // Compares with the room left, which cannot be negative because the loop saw at least 8 bytes.
    if (size > riff_end - body)
      return fail(fmt::format("chunk '{}' of {} bytes runs past the end of the file", ChunkName(id), size));
    const std::span<const uint8_t> chunk = bytes.subspan(body, size);
    if (std::memcmp(id, "fmt ", 4) == 0) {
      if (format) return fail("more than one fmt chunk");
      Format parsed;
      if (auto problem = ParseFormat(chunk, &parsed)) return fail(*problem);
      format = parsed;
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (!format) return fail("data chunk comes before the fmt chunk");
      data = chunk;
      have_data = true;
    }
    pos = body + size + (size & 1);  // chunks are padded to an even size
    if (pos > riff_end) break;       // a missing pad byte at the very end is tolerated
  }
  if (!format) return fail("no fmt chunk");
  if (!have_data) return fail("no data chunk");
  if (data.size() % format->block_align != 0)
    return fail(fmt::format("data chunk of {} bytes is not a whole number of {}-byte frames", data.size(),
                            format->block_align));
  const size_t frames = data.size() / format->block_align;
  if (frames == 0) return fail("data chunk holds no samples");
  const size_t total = frames * format->channels;
  // Checked before the vector is allocated, so an oversized file fails here without claiming the
  // memory.
  if (total > AudioClip::kMaxTotalSamples)
    return fail(fmt::format("{} samples is more than a clip holds", total));

  const int bytes_per_sample = format->bits / 8;
  std::vector<float> samples(total);
  for (size_t i = 0; i < total; ++i) samples[i] = SampleAt(&data[i * bytes_per_sample], *format);
  // *audio is first written here, after the last check, which keeps it untouched on failure.
  audio->channels = format->channels;
  audio->frequency = format->frequency;
  audio->bits_per_sample = format->bits;
  audio->is_float = format->code == kFormatFloat;
  audio->samples = std::move(samples);
  return true;
}

std::shared_ptr<AudioClip> LoadWav(std::span<const uint8_t> bytes, std::string* error, std::string name) {
  WavAudio audio;
  if (!DecodeWav(bytes, &audio, error)) return nullptr;
  const int frames = static_cast<int>(audio.samples.size() / audio.channels);
  auto clip = AudioClip::Create(std::move(name), frames, audio.channels, audio.frequency, false, error);
  if (clip) clip->SetData(audio.samples, 0);
  return clip;
}

namespace {

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
  out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8)});
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  out.insert(out.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}
void PutId(std::vector<uint8_t>& out, const char* id) {
  out.insert(out.end(), id, id + 4);
}

int16_t ToPcm16(float sample) {
  // NaN needs its own case, because fmax returns the other argument for it and the result would be
  // -32768.
  if (std::isnan(sample)) return 0;
  const float scaled = std::nearbyint(std::fmin(std::fmax(sample, -1.0f), 1.0f) * 32768.0f);
  // 1.0 scales to 32768, one past the range, and becomes 32767; -1.0 fits as -32768.
  return static_cast<int16_t>(std::fmin(scaled, 32767.0f));
}

}  // namespace

// Returns an empty vector for arguments it refuses. No frames at all still gives a 44-byte file,
// one that DecodeWav rejects as holding no samples.
std::vector<uint8_t> EncodeWav(std::span<const float> interleaved, int channels, int frequency) {
  if (channels < 1 || channels > AudioClip::kMaxChannels || frequency < 1) return {};
  const size_t frames = interleaved.size() / channels;
  const uint64_t data_size = uint64_t{frames} * channels * 2;
  if (data_size > 0xFFFFFFFFu - 36) return {};
  std::vector<uint8_t> out;
  out.reserve(44 + data_size);
  PutId(out, "RIFF");
  // 36 is what follows this field before the samples: 4 for WAVE, 24 for the fmt chunk and 8 for
  // the data header.
  PutLe32(out, static_cast<uint32_t>(36 + data_size));
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  PutLe32(out, 16);
  PutLe16(out, kFormatPcm);
  PutLe16(out, static_cast<uint16_t>(channels));
  PutLe32(out, static_cast<uint32_t>(frequency));
  PutLe32(out, static_cast<uint32_t>(frequency) * channels * 2);
  PutLe16(out, static_cast<uint16_t>(channels * 2));
  PutLe16(out, 16);
  PutId(out, "data");
  PutLe32(out, static_cast<uint32_t>(data_size));
  for (size_t i = 0; i < frames * channels; ++i) PutLe16(out, static_cast<uint16_t>(ToPcm16(interleaved[i])));
  return out;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  return EncodeWav(clip.data(), clip.channels(), clip.frequency());
}

}  // namespace engine
