// The voice message record list: the encoded frames of one recording, one record each, back to back,
// with no header, count or checksum. One record:
//
//   offset 0   1 byte    L: the whole record's size, this byte included, = 10 + n
//   offset 1   8 bytes   the frame index, unsigned little-endian
//   offset 9   1 byte    the sample rate in kHz (8, 16 or 32)
//   offset 10  n bytes   one Speex frame, at most kMaxPayload bytes
//
// Lists come from other players, so reading trusts nothing: a record whose L is below 10 ends the list,
// as does one that runs past its end; nothing is read past the list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "voice/containers/fast_list.h"
#include "voice/voice_packet_wrapper.h"

namespace tabla::voice {

inline constexpr size_t kRecordHeader = 10;
inline constexpr size_t kMaxPayload = 255 - kRecordHeader;

// Appends the frame's record. A payload over kMaxPayload bytes would not fit the length byte: false,
// and nothing is appended.
bool WriteRecord(const VoicePacketWrapper& frame, FastList<uint8_t>& out);

// Calls on_record with each complete record's frame and the offset it starts at, in order.
void ReadRecords(std::span<const uint8_t> list,
                 const std::function<void(VoicePacketWrapper&& frame, size_t offset)>& on_record);

// As ReadRecords, for playback: a record whose rate is not 8, 16 or 32 kHz is skipped with an error
// log ("<who>: the record at byte N has the rate R kHz ...").
void ReadPlayableRecords(std::span<const uint8_t> list, std::string_view who,
                         const std::function<void(VoicePacketWrapper&& frame)>& on_frame);

}  // namespace tabla::voice
