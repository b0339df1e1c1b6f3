// The encoder and decoder against Speex's own tools: the host's frames equal speexenc's packets for the
// same 16-bit input, and a record list of speexenc's packets decodes to what speexdec --no-enh makes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "support/media_python.h"
#include "support/temp_dir.h"
#include "voice_fixture.h"

namespace tabla::voice {
namespace {

using tabla::testing::ReadFile;
using tabla::testing::RunCommand;
using tabla::testing::ShellQuote;
using tabla::testing::TempDir;
using testing::kNarrow;
using testing::kUltraWide;
using testing::kWide;

const std::string kPeer = std::string(TABLA_SOURCE_DIR) + "/tests/voice/peers/speex_peer.py";
const std::string kHello = std::string(TABLA_SOURCE_DIR) + "/tests/data/voice/hello16k.wav";

struct Mode {
  int level;
  int rate;
  const char* flag;
  int frame_size;
  // The codec's delay: speexdec leaves out the decoder's first samples of a file of several Ogg pages
  // (by the first page's granule position; a file of one page is trimmed at its end instead). The
  // signals last long enough for several pages.
  size_t speexdec_lead;
  int seconds;
};
constexpr Mode kModes[] = {{kNarrow, 8000, "-n", 160, 80, 8},
                           {kWide, 16000, "-w", 320, 223, 4},
                           {kUltraWide, 32000, "-u", 640, 509, 4}};

void Peer(const std::string& args) {
  ASSERT_EQ(RunCommand("python3 " + ShellQuote(kPeer) + " " + args), 0) << args;
}

std::vector<std::vector<uint8_t>> ReadPackets(const std::filesystem::path& file) {
  std::vector<std::vector<uint8_t>> out;
  std::istringstream lines(ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    std::vector<uint8_t> packet;
    for (size_t i = 0; i + 1 < line.size(); i += 2)
      packet.push_back(static_cast<uint8_t>(std::stoi(line.substr(i, 2), nullptr, 16)));
    out.push_back(std::move(packet));
  }
  return out;
}

class SpeexPeerTest : public testing::VoiceHostTest {
 protected:
  // The test signal at the mode's rate: the committed 16 kHz file (4 s) or one the peer makes.
  std::string Signal(const Mode& mode) {
    if (mode.rate == 16000) return kHello;
    const std::string path = (dir / ("signal" + std::to_string(mode.rate) + ".wav")).string();
    Peer("signal " + std::to_string(mode.rate) + " " + std::to_string(mode.seconds) + " " + ShellQuote(path));
    return path;
  }

  // Records 2 s of the signal and compares every frame with speexenc's packet of the same number.
  void ExpectFramesEqualSpeexenc(const Mode& mode, bool vbr) {
    const std::string wav = Signal(mode);
    engine::Microphone::UseWav(wav);
    auto data = Record(mode.level, -1, 60);
    ASSERT_TRUE(data);
    const auto records = Records(*data);
    ASSERT_EQ(records.size(), static_cast<size_t>(2 * mode.rate / mode.frame_size));
    Peer("encode " + ShellQuote(wav) + " " + mode.flag + (vbr ? " 1 " : " 0 ") +
         ShellQuote(dir.path().string()));
    const auto packets = ReadPackets(dir / "packets.txt");
    ASSERT_GT(packets.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
      ASSERT_EQ(records[i].RawData, packets[i]) << mode.flag << " frame " << i;
  }

  TempDir dir;
};

TEST_F(SpeexPeerTest, FramesEqualSpeexencPacketsInEachMode) {
  for (const Mode& mode : kModes) ExpectFramesEqualSpeexenc(mode, false);
}

TEST_F(SpeexPeerTest, VbrFramesEqualSpeexencVbrPackets) {
  VoiceControllerBase::VBR = true;  // read when the controller is made, on the first Instance()
  ExpectFramesEqualSpeexenc(kModes[1], true);
}

TEST_F(SpeexPeerTest, ARecordListOfSpeexencPacketsDecodesAsSpeexdec) {
  for (const Mode& mode : kModes) {
    Peer("encode " + ShellQuote(Signal(mode)) + " " + mode.flag + " 0 " + ShellQuote(dir.path().string()));
    Peer("decode " + ShellQuote(dir.path().string()));
    const auto packets = ReadPackets(dir / "packets.txt");
    std::string list;
    for (size_t i = 0; i < packets.size(); ++i) {
      list += static_cast<char>(10 + packets[i].size());
      for (int b = 0; b < 8; ++b) list += static_cast<char>((i >> (8 * b)) & 0xFF);
      list += static_cast<char>(mode.rate / 1000);
      list.append(packets[i].begin(), packets[i].end());
    }
    const size_t decoded = packets.size() * static_cast<size_t>(mode.frame_size);
    const int seconds =
        static_cast<int>((decoded + static_cast<size_t>(mode.rate) - 1) / static_cast<size_t>(mode.rate));
    auto* clip = Lua().Call<engine::AudioClip*>("DecodeBytes", seconds, list);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frequency(), mode.rate);
    EXPECT_EQ(clip->samples(), seconds * mode.rate);

    const std::string raw = ReadFile(dir / "decoded.raw");
    std::vector<int16_t> speexdec(raw.size() / 2);
    std::memcpy(speexdec.data(), raw.data(), speexdec.size() * 2);
    const size_t compared = std::min(decoded - mode.speexdec_lead, speexdec.size());
    EXPECT_EQ(compared, static_cast<size_t>(mode.seconds * mode.rate)) << mode.flag;
    for (size_t i = 0; i < compared; ++i) {
      ASSERT_EQ(std::lround(clip->data()[i + mode.speexdec_lead] * 32767.0f), speexdec[i])
          << mode.flag << " sample " << i;
    }
  }
}

}  // namespace
}  // namespace tabla::voice
