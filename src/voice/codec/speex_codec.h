// SpeexCodec: the voice path's codec. For each of the three rates (8000, 16000, 32000 Hz) it keeps one
// Speex encoder and decoder (narrowband, wideband, ultra-wideband) with 20 ms frames of 160, 320 and
// 640 samples. Encoders run at the given quality, with VBR (and the VBR quality set to the same value)
// when asked, and the library's complexity (2); decoders run with perceptual enhancement off.
//
// Encoding: samples go into the accumulator (OnAudioAvailable); GetNextEncodedFrame takes one frame of
// the rate off its front when it holds one, turns each sample x into a 16-bit value by x * 32767
// truncated toward zero and saturated to the 16-bit range, and encodes it (speex_encode_int, the
// terminator, speex_bits_write) into a frame with Frequency = rate / 1000. Index is the caller's.
//
// Decoding: DecodeFrame decodes one payload with the decoder of the frame's rate; GenerateMissingFrame
// runs that decoder's lost-frame mode. A decode the library reports as failed (end of stream or a
// corrupt frame) gives a silent frame. Both return the codec's shared buffer of samples value / 32767,
// valid until the next decode. A rate other than 8, 16 or 32 kHz throws std::invalid_argument.
//
// ResetEncoding() empties the accumulator and replaces the encoders with fresh ones, so that the next
// message does not start with the end of the last one; ResetDecoding() replaces the decoders, so that
// a message decodes the same whatever was decoded before it. (Speex's own reset leaves parts of the
// sub-band states as they were, so fresh states are made instead.)
//
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "voice/codec/chunk_buffer.h"
#include "voice/containers/big_array.h"
#include "voice/voice_packet_wrapper.h"

namespace tabla::voice {

class IAudioCodec {
 public:
  virtual ~IAudioCodec() = default;
  virtual void OnAudioAvailable(std::span<const float> samples) = 0;
  virtual std::optional<VoicePacketWrapper> GetNextEncodedFrame(int frequency) = 0;
  virtual const BigArray<float>& DecodeFrame(const VoicePacketWrapper& frame) = 0;
  virtual const BigArray<float>& GenerateMissingFrame(int frequency_khz) = 0;
  // The accumulator and the encoders; the decoders.
  virtual void ResetEncoding() = 0;
  virtual void ResetDecoding() = 0;
};

class SpeexCodec final : public IAudioCodec {
 public:
  SpeexCodec(bool vbr, int quality);
  ~SpeexCodec() override;
  SpeexCodec(const SpeexCodec&) = delete;
  SpeexCodec& operator=(const SpeexCodec&) = delete;

  // 160, 320 or 640 for 8000, 16000 and 32000 Hz; 0 for any other rate.
  static int FrameSize(int frequency);

  void OnAudioAvailable(std::span<const float> samples) override;
  std::optional<VoicePacketWrapper> GetNextEncodedFrame(int frequency) override;
  const BigArray<float>& DecodeFrame(const VoicePacketWrapper& frame) override;
  const BigArray<float>& GenerateMissingFrame(int frequency_khz) override;
  void ResetEncoding() override;
  void ResetDecoding() override;

  size_t buffered() const { return chunkBuffer.Count(); }

 private:
  struct Mode;
  Mode& ModeOf(int frequency);
  const BigArray<float>& Decode(Mode& mode, const VoicePacketWrapper* frame);

  std::array<std::unique_ptr<Mode>, 3> modes_;
  ChunkBuffer chunkBuffer;
  BigArray<float> tempOutputArray{1024, 0};
};

}  // namespace tabla::voice
