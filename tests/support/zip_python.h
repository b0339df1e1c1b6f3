// Zip archives written by Python's zipfile, an independent peer for the bundle readers.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tabla::testing {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;  // entry name, bytes

// Writes `entries` in order (names kept as given; a name ending in "/" is a folder entry),
// deflated; creates the archive's folders. Throws std::runtime_error when Python fails.
void WriteZipWithPython(const std::filesystem::path& archive, const ZipEntries& entries);

}  // namespace tabla::testing
