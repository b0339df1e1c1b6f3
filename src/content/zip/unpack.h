// Unpack: every entry of an outside archive into a folder, checked first.
//
// Before anything is written: at most `max_entries` entries; each name passes ParseEntryName and
// CheckTargets; no entry is encrypted or compressed with a method this build cannot read; the sizes
// the entries declare sum to at most `max_bytes` (otherwise ZipError) and leave `reserve_bytes` free
// on the output file system (otherwise SpaceNotEnough). Then the entries are written in archive order
// through an OutputFolder; an entry that inflates to more or fewer bytes than it declares, or fails its
// CRC, stops the unpacking with ZipError (the entries before it stay, no part of it is left).
#pragma once

#include <cstdint>
#include <filesystem>

#include "content/zip/archive.h"

namespace tabla::zip {

struct UnpackLimits {
  std::uint64_t max_entries = 100000;
  std::uint64_t max_bytes = std::uint64_t{4} << 30;
  std::uint64_t reserve_bytes = std::uint64_t{100} << 20;
};

enum class UnpackOutcome { Done, SpaceNotEnough };

UnpackOutcome Unpack(const Archive& archive, const std::filesystem::path& out, const UnpackLimits& limits);

}  // namespace tabla::zip
