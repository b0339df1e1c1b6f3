/*
 * Tests WAV loading and saving in two ways: against files that Python's wave module writes or
 * reads, and against RIFF bytes assembled by hand. The Python writer leaves each WAV beside a .f32
 * file of expected samples, which Floats turns into the vector a loaded clip must equal. The
 * encoder is checked in the other direction, by letting Python read its output, and by a load and
 * save that must reproduce the same bytes. For layouts and errors, the string builders nest: a
 * format body goes into a chunk, and chunks go into a RIFF wrapper, so a case can spoil one field
 * and leave the rest valid.
 */
#include "engine/assets/wav.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/media_python.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

using tabla::testing::ReadFile;
using tabla::testing::RunPython;
using tabla::testing::TempDir;
using tabla::testing::WriteFile;

// Writes NAME.wav with the wave module where it can (integer PCM) and by hand where it cannot
// (float, extensible), plus NAME.f32 with the samples a reader must produce; prints "NAME CH RATE".
constexpr const char* kWavWriter = R"PY(
import math, os, struct, sys, wave
out = sys.argv[1]

def with_wave(name, channels, rate, width, ints, expected):
    w = wave.open(os.path.join(out, name + '.wav'), 'wb')
    w.setnchannels(channels); w.setsampwidth(width); w.setframerate(rate)
    if width == 1: w.writeframes(bytes(ints))
    elif width == 3: w.writeframes(b''.join(struct.pack('<i', v)[:3] for v in ints))
    else: w.writeframes(struct.pack('<%d%s' % (len(ints), 'h' if width == 2 else 'i'), *ints))
    w.close()
    finish(name, channels, rate, expected)

def chunk(kind, body):
    return kind + struct.pack('<I', len(body)) + body + (b'\0' if len(body) % 2 else b'')

def by_hand(name, channels, rate, fmt_body, chunks_before_data, data, expected):
    body = b'WAVE' + chunk(b'fmt ', fmt_body) + chunks_before_data + chunk(b'data', data)
    open(os.path.join(out, name + '.wav'), 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
    finish(name, channels, rate, expected)

def finish(name, channels, rate, expected):
    open(os.path.join(out, name + '.f32'), 'wb').write(struct.pack('<%df' % len(expected), *expected))
    print(name, channels, rate)

u8 = [0, 1, 64, 127, 128, 129, 200, 255]
with_wave('pcm8_mono', 1, 8000, 1, u8, [(v - 128) / 128 for v in u8])
s16 = [-32768, -12345, -1, 0, 1, 256, 12345, 32767, 5, -5]
with_wave('pcm16_stereo', 2, 44100, 2, s16, [v / 32768 for v in s16])
s24 = [-8388608, -4000000, -1, 0, 1, 77777, 8388607]
with_wave('pcm24_mono', 1, 48000, 3, s24, [v / 8388608 for v in s24])
s32 = [-2**31, -123456789, -1, 0, 1, 987654321, 2**31 - 1, 42]
with_wave('pcm32_stereo', 2, 22050, 4, s32, [v / 2**31 for v in s32])

floats = [-1.0, -0.25, 0.0, 0.5, 1.0, 1.5, float('nan'), float('inf')]
fmt_float = struct.pack('<HHIIHH', 3, 2, 32000, 32000 * 8, 8, 32) + struct.pack('<H', 0)
by_hand('float32_stereo', 2, 32000, fmt_float, chunk(b'fact', struct.pack('<I', 4)),
        struct.pack('<8f', *floats), [v if math.isfinite(v) else 0.0 for v in floats])
doubles = [0.125, -0.75, 0.333]
by_hand('float64_mono', 1, 16000, struct.pack('<HHIIHH', 3, 1, 16000, 16000 * 8, 8, 64), b'',
        struct.pack('<3d', *doubles), doubles)
guid_pcm = struct.pack('<H', 1) + bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
fmt_ext = struct.pack('<HHIIHHHHI', 0xFFFE, 2, 44100, 44100 * 6, 6, 24, 22, 24, 3) + guid_pcm
s24b = [100, -100, 8388607, -8388608]
by_hand('extensible_pcm24_odd_list', 2, 44100, fmt_ext, chunk(b'LIST', b'INFOISFT\x03\0\0\0ab\0'),
        b''.join(struct.pack('<i', v)[:3] for v in s24b), [v / 8388608 for v in s24b])
)PY";

// Reads a WAV with the wave module; prints "CH RATE WIDTH FRAMES" then the 16-bit samples.
constexpr const char* kWavReader = R"PY(
import struct, sys, wave
w = wave.open(sys.argv[1], 'rb')
frames = w.readframes(w.getnframes())
print(w.getnchannels(), w.getframerate(), w.getsampwidth(), w.getnframes())
print(' '.join(str(v) for v in struct.unpack('<%dh' % (len(frames) // 2), frames)))
)PY";

// Copies the raw bytes with memcpy, since a string's buffer need not be aligned for float. Python
// packs the values little-endian, so this relies on a little-endian host. One to three bytes left
// over at the end are ignored by the division.
std::vector<float> Floats(const std::string& bytes) {
  std::vector<float> v(bytes.size() / 4);
  std::memcpy(v.data(), bytes.data(), v.size() * 4);
  return v;
}

TEST(WavTest, LoadsFilesWrittenByPython) {
  TempDir dir;
  std::string listing;
  ASSERT_EQ(RunPython(kWavWriter, {dir.path().string()}, &listing), 0);
  std::istringstream lines(listing);
  std::string name;
  int channels, rate, count = 0;
  // Each line of the listing drives one load. An empty listing would run no checks at all, which
  // is why the files are counted and the total is checked after the loop.
  while (lines >> name >> channels >> rate) {
    SCOPED_TRACE(name);
    ++count;
    std::string error;
    auto clip = LoadWav(ReadFile(dir / (name + ".wav")), &error, name);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->channels(), channels);
    EXPECT_EQ(clip->frequency(), rate);
    const std::vector<float> want = Floats(ReadFile(dir / (name + ".f32")));
    // samples() counts frames per channel, while the .f32 file holds interleaved values:
    // pcm16_stereo has 10 values in 2 channels, so 5.
    EXPECT_EQ(clip->samples(), static_cast<int>(want.size()) / channels);
    // Exact equality works because both sides hold the nearest float to the same value. The writer
    // replaces NaN and infinity by 0 in the expected data, as the decoder must, and a NaN could
    // never compare equal anyway. The float value 1.5 is expected back unclamped.
    EXPECT_EQ(clip->data(), want);
  }
  // Four files come from with_wave and three from by_hand, so a new sample file in the script
  // needs a new total here.
  EXPECT_EQ(count, 7);
}

TEST(WavTest, EncodedFilesReadBackWithPythonsWave) {
  const std::vector<float> samples = {
      0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f, -3.0f, 1e-5f, std::numeric_limits<float>::quiet_NaN(), 0.999f};
  // Samples are scaled by 32768 and limited to the 16-bit range: 0.5 gives 16384, 1.0 would give
  // 32768 and stops at 32767, and -3.0 stops at -32768. 1e-5 scales to about 0.33 and becomes 0,
  // NaN becomes 0, and 0.999 scales to 32735.2 and becomes 32735.
  const std::vector<int> want = {0, 16384, -16384, 32767, -32768, 32767, -32768, 0, 0, 32735};
  // Five frames of two channels hold exactly the ten samples above.
  auto clip = AudioClip::Create("voice", 5, 2, 16000, false);
  ASSERT_TRUE(clip->SetData(samples, 0));
  const std::vector<uint8_t> wav = EncodeWav(*clip);
  TempDir dir;
  WriteFile(dir / "ours.wav", std::string(wav.begin(), wav.end()));
  std::string out;
  ASSERT_EQ(RunPython(kWavReader, {(dir / "ours.wav").string()}, &out), 0);
  std::istringstream fields(out);
  int channels, rate, width, frames;
  fields >> channels >> rate >> width >> frames;
  EXPECT_EQ(channels, 2);
  EXPECT_EQ(rate, 16000);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(frames, 5);
  std::vector<int> got;
  for (int v; fields >> v;) got.push_back(v);
  EXPECT_EQ(got, want);
}

// Equality of the whole file needs more than equal samples: the encoder must write the same header
// fields and chunk order as Python's wave module, and its scaling must exactly undo the division
// by 32768.
TEST(WavTest, SixteenBitFilesSurviveLoadAndSaveByteForByte) {
  TempDir dir;
  std::string listing;
  ASSERT_EQ(RunPython(kWavWriter, {dir.path().string()}, &listing), 0);
  const std::string original = ReadFile(dir / "pcm16_stereo.wav");
  std::string error;
  auto clip = LoadWav(original, &error);
  ASSERT_NE(clip, nullptr) << error;
  const std::vector<uint8_t> saved = EncodeWav(*clip);
  EXPECT_EQ(std::string(saved.begin(), saved.end()), original);
}

// Little builders for hand-made RIFF files.
std::string Le16(uint16_t v) {
  // Taking the low byte first by shifting gives little-endian output on any host: 0x1234 becomes
  // 34 12. The braces build the string from single characters, so zero bytes are kept.
  return {char(v), char(v >> 8)};
}
std::string Le32(uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// The size field counts the body without its pad byte: "abc" is stored with size 3 but takes 8 + 3
// + 1 = 12 bytes. The pad is built with an explicit count because the literal "\0" would append
// nothing.
std::string Chunk(const std::string& id, const std::string& body) {
  return id + Le32(static_cast<uint32_t>(body.size())) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}
// Builds the 16-byte basic format body. Block align and bit depth are separate arguments so that a
// case can make them contradict each other; the byte rate follows from rate and align.
std::string FmtBody(uint16_t code, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits) {
  return Le16(code) + Le16(channels) + Le32(rate) + Le32(rate * align) + Le16(align) + Le16(bits);
}
// The RIFF size leaves out the first 8 bytes, so it is the 4 bytes of "WAVE" plus the chunks.
std::string Riff(const std::string& chunks) {
  return "RIFF" + Le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}
const std::string kFmt16 = Chunk("fmt ", FmtBody(1, 1, 8000, 2, 16));
// Two samples, 1 and 32767. The explicit length is needed because the second byte is zero and
// would otherwise end the string.
const std::string kData = Chunk("data", std::string("\x01\x00\xff\x7f", 4));

TEST(WavTest, OddButValidLayoutsLoad) {
  struct Case {
    std::string name, file;
  };
  // The "junk" case only loads if the reader skips the pad after its 3 bytes; otherwise it would
  // look for "data" one byte too early. The last case spells out its data chunk because Chunk
  // would add the pad byte that must be absent.
  const Case cases[] = {
      {"odd chunk before data", Riff(kFmt16 + Chunk("junk", "abc") + kData)},
      {"unknown chunks around fmt", Riff(Chunk("bext", "12") + kFmt16 + Chunk("cue ", "") + kData)},
      {"bytes after the RIFF end", Riff(kFmt16 + kData) + "trailing garbage"},
      {"8-bit data of odd size without its pad byte",
       Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 1, 8)) + "data" + Le32(3) + "abc")},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_NE(LoadWav(c.file, &error), nullptr) << c.name << ": " << error;
  }
}

TEST(WavTest, MalformedFilesAreErrors) {
  struct Case {
    std::string name, file;
  };
  const std::string guid_tail("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  // These 24 bytes lack the 16-byte subformat, so alone they are the "too short" case. Adding a
  // 2-byte code and the 14-byte tail gives the full 40; the 22 counts what follows the size field:
  // 2 + 4 + 16.
  const std::string ext_prefix = FmtBody(0xFFFE, 1, 8000, 2, 16) + Le16(22) + Le16(16) + Le32(4);
  // Most rows break one rule and keep the rest consistent: 40 channels come with a matching align
  // of 80, so only the channel count is at fault. Sizes such as 0xFFFFFFF0 would wrap if added to
  // an offset in 32 bits, so a bounds check done that way would wrongly accept them. The partial
  // frame has 6 bytes where a frame takes 4.
  const Case cases[] = {
      {"empty", ""},
      {"RIFF only", "RIFF"},
      {"big-endian RIFX", "RIFX" + Le32(4) + "WAVE"},
      {"not WAVE", "RIFF" + Le32(4) + "AVI "},
      {"RIFF size past the end of the file", "RIFF" + Le32(1000) + "WAVE" + kFmt16 + kData},
      {"RIFF size too small", "RIFF" + Le32(2) + "WAVE" + kFmt16 + kData},
      {"no chunks", Riff("")},
      {"no fmt", Riff(kData)},
      {"no data", Riff(kFmt16)},
      {"data before fmt", Riff(kData + kFmt16)},
      {"two fmt chunks", Riff(kFmt16 + kFmt16 + kData)},
      {"fmt too short", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 2, 16).substr(0, 14)) + kData)},
      {"ADPCM", Riff(Chunk("fmt ", FmtBody(2, 1, 8000, 2, 16)) + kData)},
      {"12-bit PCM", Riff(Chunk("fmt ", FmtBody(1, 1, 8000, 2, 12)) + kData)},
      {"16-bit float", Riff(Chunk("fmt ", FmtBody(3, 1, 8000, 2, 16)) + kData)},
      {"no channels", Riff(Chunk("fmt ", FmtBody(1, 0, 8000, 0, 16)) + kData)},
      {"too many channels", Riff(Chunk("fmt ", FmtBody(1, 40, 8000, 80, 16)) + kData)},
      {"zero sample rate", Riff(Chunk("fmt ", FmtBody(1, 1, 0, 2, 16)) + kData)},
      {"block align mismatch", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 2, 16)) + kData)},
      {"extensible fmt too short", Riff(Chunk("fmt ", ext_prefix) + kData)},
      {"extensible with an unknown GUID",
       Riff(Chunk("fmt ", ext_prefix + Le16(1) + std::string(14, 'x')) + kData)},
      {"extensible ADPCM", Riff(Chunk("fmt ", ext_prefix + Le16(2) + guid_tail) + kData)},
      {"data size past the end", Riff(kFmt16 + "data" + Le32(0xFFFFFFF0) + "\x01\x00")},
      {"chunk size past the end", Riff(kFmt16 + "LIST" + Le32(0x7FFFFFFF) + "xx" + kData)},
      {"fmt size past the end", Riff("fmt " + Le32(0xFFFFFFFF) + FmtBody(1, 1, 8000, 2, 16))},
      {"partial frame", Riff(Chunk("fmt ", FmtBody(1, 2, 8000, 4, 16)) + Chunk("data", "123456"))},
      {"empty data", Riff(kFmt16 + Chunk("data", ""))},
      {"truncated chunk header", Riff(kFmt16 + "dat")},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(LoadWav(c.file, &error), nullptr) << c.name;
    // rfind with position 0 can match only at the start, so this checks that the message begins
    // with the prefix.
    EXPECT_EQ(error.rfind("WAV: ", 0), 0u) << c.name << ": " << error;
    WavAudio audio;
    // A marker that no successful decode would produce, used to show that a failed decode leaves
    // the caller's output as it was.
    audio.channels = -7;
    EXPECT_FALSE(
        DecodeWav(std::span(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size()), &audio, &error));
    EXPECT_EQ(audio.channels, -7) << c.name << ": output touched";
  }
}

TEST(WavTest, EncodeRefusesBadShapes) {
  // Seven samples do not divide into stereo frames: three whole frames take 12 bytes after the
  // 44-byte header, 56 in all.
  const std::vector<float> samples(7, 0.25f);
  EXPECT_TRUE(EncodeWav(samples, 0, 8000).empty());
  EXPECT_TRUE(EncodeWav(samples, 2, 0).empty());
  EXPECT_EQ(EncodeWav(samples, 2, 8000).size(), 44u + 3 * 2 * 2);  // the partial frame is dropped
}

}  // namespace
}  // namespace engine
