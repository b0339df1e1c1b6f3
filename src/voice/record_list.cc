/*
 * Converts between voice frames and the flat byte list a message travels as. WriteRecord appends
 * one frame; ReadRecords walks the list by each record's length byte and hands out copies, and
 * ReadPlayableRecords wraps it with a filter on the sample rate.
 */
#include "voice/record_list.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "voice/containers/temp_array.h"

namespace tabla::voice {

bool WriteRecord(const VoicePacketWrapper& frame, FastList<uint8_t>& out) {
  const size_t n = frame.RawData.size();
  // The limit is 245 bytes, since 10 + 245 = 255 is the largest value the length byte holds.
  if (n > kMaxPayload) return false;
  auto header = TempArray<uint8_t>::Obtain(9);
  // Lowest byte first: index 300 is stored as 44, 1 and six zeros.
  for (int i = 0; i < 8; ++i) header[static_cast<size_t>(i)] = static_cast<uint8_t>(frame.Index >> (8 * i));
  header[8] = frame.Frequency;
  out.Add(static_cast<uint8_t>(kRecordHeader + n));
  out.AddRange(header.span());
  out.AddRange(frame.RawData);
  return true;
}

void ReadRecords(std::span<const uint8_t> list,
                 const std::function<void(VoicePacketWrapper&& frame, size_t offset)>& on_record) {
  size_t start = 0;
  while (start < list.size()) {
    const size_t length = list[start];
    // A length of 0 would keep the loop in place, and one below 10 would put the payload's end
    // before its start. Comparing with the remaining size avoids adding an unchecked length to
    // start.
    if (length < kRecordHeader || length > list.size() - start) return;
    VoicePacketWrapper frame;
    for (int i = 0; i < 8; ++i)
      frame.Index |= static_cast<uint64_t>(list[start + 1 + static_cast<size_t>(i)]) << (8 * i);
    frame.Frequency = list[start + 9];
    frame.RawData.assign(list.begin() + static_cast<std::ptrdiff_t>(start + kRecordHeader),
                         list.begin() + static_cast<std::ptrdiff_t>(start + length));
    on_record(std::move(frame), start);
    start += length;
  }
}

void ReadPlayableRecords(std::span<const uint8_t> list, std::string_view who,
                         const std::function<void(VoicePacketWrapper&& frame)>& on_frame) {
  ReadRecords(list, [&](VoicePacketWrapper&& frame, size_t offset) {
    if (frame.Frequency != 8 && frame.Frequency != 16 && frame.Frequency != 32) {
      engine::Log::Error(
          fmt::format("{}: the record at byte {} has the rate {} kHz (8, 16 or 32 expected); skipped", who,
                      offset, frame.Frequency));
      // Leaves only this callback; ReadRecords goes on with the next record.
      return;
    }
    on_frame(std::move(frame));
  });
}

}  // namespace tabla::voice
