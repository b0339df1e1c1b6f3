// Pack: files into one zip archive, deflated at level 9 and dated now.
//
// libzip writes the archive to a temporary file beside `archive` and renames it into place when
// complete, so a failure leaves any earlier archive there untouched and no part of the new one. An
// empty list gives an archive without entries.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tabla::zip {

struct PackEntry {
  std::string name;  // the entry's name in the archive
  std::filesystem::path file;
};

// Throws ZipError.
void Pack(const std::filesystem::path& archive, const std::vector<PackEntry>& entries);

// Whether the packers leave a file out: its path holds ".meta" or ".DS_Store".
bool IsSkippedByPackers(const std::string& path);

}  // namespace tabla::zip
