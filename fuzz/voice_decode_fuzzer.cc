// Voice record lists from other players: the playable records of arbitrary bytes go through the
// decoders into a wrapping clip, as MicrophoneManager.Decode does, with lost frames in between.
// The first byte picks the message length in seconds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/assets/audio_clip.h"
#include "engine/base/log.h"
#include "voice/codec/speex_codec.h"
#include "voice/record_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::Log::SetEnabled(false);
    return true;
  }();
  (void)quiet;
  static tabla::voice::SpeexCodec codec(false, 4);
  if (size < 1) return 0;
  const int seconds = 1 + data[0] % 3;
  codec.ResetDecoding();
  std::shared_ptr<engine::AudioClip> clip;
  int head = 0;
  tabla::voice::ReadPlayableRecords(
      std::span(data + 1, size - 1), "fuzz", [&](tabla::voice::VoicePacketWrapper&& frame) {
        if (!clip)
          clip = engine::AudioClip::Create("vc", seconds * frame.Frequency * 1000, 1, frame.Frequency * 1000,
                                           false);
        auto write = [&](std::span<const float> samples) {
          clip->SetData(samples, head);
          head = static_cast<int>((head + static_cast<int64_t>(samples.size())) % clip->samples());
        };
        if (frame.Index % 7 == 3) write(codec.GenerateMissingFrame(frame.Frequency).View());
        write(codec.DecodeFrame(frame).View());
      });
  return 0;
}
