/*
 * Turns float samples into Speex packets and back, with a separate encoder and decoder for each
 * rate. OnAudioAvailable fills the accumulator and GetNextEncodedFrame drains it one frame per
 * call until it returns nullopt; DecodeFrame and GenerateMissingFrame share Decode and one output
 * buffer. Codec states carry over between frames, so a message's frames must pass in order, and
 * the Reset methods mark the boundary between messages.
 */
#include "voice/codec/speex_codec.h"

#include <speex/speex.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "voice/containers/temp_array.h"

namespace tabla::voice {
namespace {

// For example 0.5 scales to 16383.5 and gives 16383, while -1.5 saturates to -32768.
int16_t ToInt16(float x) {
  const float scaled = x * 32767.0f;
  // NaN fails both range tests below and would reach the cast, which is undefined for values that
  // do not fit the type.
  if (!(scaled == scaled)) return 0;  // NaN
  if (scaled >= 32767.0f) return std::numeric_limits<int16_t>::max();
  if (scaled <= -32768.0f) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(scaled);  // truncates toward zero
}

}  // namespace

// One rate's encoder and decoder. Renewing a state makes a new one rather than resetting the old: a
// reset leaves parts of the sub-band states as they were, and a message must encode and decode as
// with fresh states (as speexenc and speexdec do).
struct SpeexCodec::Mode {
  Mode(const SpeexMode* mode, bool vbr, int quality) : mode(mode), vbr(vbr), quality(quality) {
    RenewEncoder();
    RenewDecoder();
    // Needs the encoder made above; the size sets the buffer lengths for both encoding and
    // decoding.
    speex_encoder_ctl(encoder, SPEEX_GET_FRAME_SIZE, &frame_size);
    speex_bits_init(&encode_bits);
    speex_bits_init(&decode_bits);
  }
  ~Mode() {
    speex_bits_destroy(&encode_bits);
    speex_bits_destroy(&decode_bits);
    speex_encoder_destroy(encoder);
    speex_decoder_destroy(decoder);
  }
  void RenewEncoder() {
    // The new state is made before the old one is destroyed, so a failed creation throws with the
    // previous encoder still in place.
    void* fresh = speex_encoder_init(mode);
    if (!fresh) throw std::runtime_error("Speex: cannot create an encoder");
    if (encoder) speex_encoder_destroy(encoder);
    encoder = fresh;
    // A fresh state starts from the library's defaults, so the settings are applied again at each
    // renewal.
    speex_encoder_ctl(encoder, SPEEX_SET_QUALITY, &quality);
    if (vbr) {
      int on = 1;
      // Speex reads the VBR quality as a float but the plain quality as an int, through an untyped
      // pointer, so the two cannot share a variable.
      float vbr_quality = static_cast<float>(quality);
      speex_encoder_ctl(encoder, SPEEX_SET_VBR, &on);
      speex_encoder_ctl(encoder, SPEEX_SET_VBR_QUALITY, &vbr_quality);
    }
  }
  void RenewDecoder() {
    void* fresh = speex_decoder_init(mode);
    if (!fresh) throw std::runtime_error("Speex: cannot create a decoder");
    if (decoder) speex_decoder_destroy(decoder);
    decoder = fresh;
    int off = 0;
    speex_decoder_ctl(decoder, SPEEX_SET_ENH, &off);
  }

  const SpeexMode* mode;
  bool vbr;
  int quality;
  void* encoder = nullptr;
  void* decoder = nullptr;
  int frame_size = 0;
  SpeexBits encode_bits;
  SpeexBits decode_bits;
};

int SpeexCodec::FrameSize(int frequency) {
  switch (frequency) {
    case 8000:
      return 160;
    case 16000:
      return 320;
    case 32000:
      return 640;
    default:
      return 0;
  }
}

SpeexCodec::SpeexCodec(bool vbr, int quality) {
  modes_[0] = std::make_unique<Mode>(speex_lib_get_mode(SPEEX_MODEID_NB), vbr, quality);
  modes_[1] = std::make_unique<Mode>(speex_lib_get_mode(SPEEX_MODEID_WB), vbr, quality);
  modes_[2] = std::make_unique<Mode>(speex_lib_get_mode(SPEEX_MODEID_UWB), vbr, quality);
}

// Defined here, where Mode is complete, because unique_ptr cannot delete an incomplete type.
SpeexCodec::~SpeexCodec() = default;

SpeexCodec::Mode& SpeexCodec::ModeOf(int frequency) {
  switch (frequency) {
    case 8000:
      return *modes_[0];
    case 16000:
      return *modes_[1];
    case 32000:
      return *modes_[2];
    default:
      throw std::invalid_argument("Speex: no codec for " + std::to_string(frequency) + " Hz");
  }
}

void SpeexCodec::OnAudioAvailable(std::span<const float> samples) {
  chunkBuffer.AddSamples(samples);
}

std::optional<VoicePacketWrapper> SpeexCodec::GetNextEncodedFrame(int frequency) {
  // The accumulator does not record a rate, so the caller must ask for the one its samples have.
  // An unsupported rate throws before any sample is taken.
  Mode& mode = ModeOf(frequency);
  const auto n = static_cast<size_t>(mode.frame_size);
  // At 16000 Hz, 319 waiting samples give nullopt and stay for a later call.
  if (chunkBuffer.Count() < n) return std::nullopt;
  auto samples = TempArray<float>::Obtain(n);
  chunkBuffer.TakeFront(samples.span());
  auto pcm = TempArray<int16_t>::Obtain(n);
  for (size_t i = 0; i < n; ++i) pcm[i] = ToInt16(samples[i]);
  // Without the reset, the previous frame's bits would still be in front of this one's.
  speex_bits_reset(&mode.encode_bits);
  speex_encode_int(mode.encoder, pcm.data(), &mode.encode_bits);
  speex_bits_insert_terminator(&mode.encode_bits);
  auto bytes = TempArray<uint8_t>::Obtain(2 * n);
  const int written = speex_bits_write(&mode.encode_bits, reinterpret_cast<char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
  VoicePacketWrapper frame;
  // The field is one byte, so it holds kHz: 32000 is stored as 32, and DecodeFrame multiplies it
  // back.
  frame.Frequency = static_cast<uint8_t>(frequency / 1000);
  frame.RawData.assign(bytes.data(), bytes.data() + std::max(written, 0));
  return frame;
}

const BigArray<float>& SpeexCodec::Decode(Mode& mode, const VoicePacketWrapper* frame) {
  const auto n = static_cast<size_t>(mode.frame_size);
  auto pcm = TempArray<int16_t>::Obtain(4 * n);
  int result;
  if (frame) {
    speex_bits_read_from(&mode.decode_bits, reinterpret_cast<const char*>(frame->RawData.data()),
                         static_cast<int>(frame->RawData.size()));
    result = speex_decode_int(mode.decoder, &mode.decode_bits, pcm.data());
  } else {
    // Null bits ask Speex to conceal a lost frame from the decoder's history, which also advances
    // its state.
    result = speex_decode_int(mode.decoder, nullptr, pcm.data());
  }
  // A frame has at most 640 samples and the array starts with 1024, so this only sets the length.
  tempOutputArray.Resize(n);
  auto out = tempOutputArray.View();
  // The pooled scratch array may still hold an earlier frame, so pcm is read only after a
  // successful decode.
  if (result != 0) {
    std::fill(out.begin(), out.end(), 0.0f);
  } else {
    for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(pcm[i]) / 32767.0f;
  }
  return tempOutputArray;
}

const BigArray<float>& SpeexCodec::DecodeFrame(const VoicePacketWrapper& frame) {
  return Decode(ModeOf(frame.Frequency * 1000), &frame);
}

const BigArray<float>& SpeexCodec::GenerateMissingFrame(int frequency_khz) {
  return Decode(ModeOf(frequency_khz * 1000), nullptr);
}

void SpeexCodec::ResetEncoding() {
  chunkBuffer.Clear();
  // Renews all three encoders, whichever rate was in use.
  for (auto& mode : modes_) mode->RenewEncoder();
}

void SpeexCodec::ResetDecoding() {
  for (auto& mode : modes_) mode->RenewDecoder();
}

}  // namespace tabla::voice
