// Small helpers for web tests: byte patterns, hex dumps, folder listings.
#pragma once

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

namespace tabla::testing {

// Every byte value, zeros, CR and LF included, in a run that does not line up with 256.
std::string BytePattern(std::size_t size);

// Lower-case hex of every byte.
std::string Hex(std::string_view bytes);

// The names of the entries of a folder.
std::set<std::string> FilesIn(const std::filesystem::path& folder);

}  // namespace tabla::testing
